// Texts too long for their boxes, which no screen of the game has: each is
// cut at a character, never inside one, within the lines its box holds, the
// last one shown ending in an ellipsis, and on the stage.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/layout.h"
#include "platform/render.h"

namespace {

using platform::Rect;
using platform::layout::Box;
using platform::layout::Paint;
using platform::render::DrawCommand;
using platform::render::Op;

// Whether `s` is whole UTF-8 (no sequence cut or stray).
bool wholeUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const std::size_t n = c < 0x80         ? 1
                          : (c >> 5) == 6  ? 2
                          : (c >> 4) == 14 ? 3
                          : (c >> 3) == 30 ? 4
                                           : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    i += n;
  }
  return true;
}

TEST(LayoutCut, ATextTooLongForItsBoxIsCutWholeAndSaysSo) {
  std::string longWords, oneWord;
  for (int i = 0; i < 60; ++i) longWords += "a rather long caption for so small a thing ";
  oneWord = "x";
  for (int i = 0; i < 150; ++i) oneWord += "\xc3\xa9\xe2\x82\xac";  // é and €: two bytes and three
  const double w = 844, h = 390;
  for (const std::string& caption : {longWords, oneWord}) {
    for (const char* kind : {"", "item", "panel", "button"}) {
      SCOPED_TRACE(std::string(kind) + ": " + caption.substr(0, 20));
      DrawCommand room;
      room.op = Op::Room;
      room.rect = {0, 0, w, h};
      room.caption = caption;
      DrawCommand thing;
      thing.op = Op::Shape;
      thing.rect = {400, 180, 40, 30};
      thing.kind = kind;
      thing.caption = caption;
      const auto screen = platform::layout::layOut({room, thing}, w, h, {w, h});
      int texts = 0;
      bool ellipsis = false;
      for (const Box& b : screen.boxes) {
        if (b.paint != Paint::Text) continue;
        ++texts;
        EXPECT_TRUE(wholeUtf8(b.text)) << b.text;
        EXPECT_TRUE(b.rect.x >= -0.5 && b.rect.y >= -0.5 && b.rect.x + b.rect.w <= w + 0.5 &&
                    b.rect.y + b.rect.h <= h + 0.5)
            << b.text;
        EXPECT_LE(platform::layout::textWidth(screen, b.text, b.size, b.bold), b.rect.w + 0.5)
            << b.text;
        ellipsis = ellipsis || b.text.ends_with("\u2026");
      }
      EXPECT_GT(texts, 0);
      EXPECT_TRUE(ellipsis) << "a caption cut without an ellipsis";
      // Lines of one text stand apart.
      for (std::size_t i = 0; i < screen.boxes.size(); ++i)
        for (std::size_t j = i + 1; j < screen.boxes.size(); ++j) {
          const Box &a = screen.boxes[i], &b = screen.boxes[j];
          if (a.paint != Paint::Text || b.paint != Paint::Text) continue;
          const Rect &p = a.rect, &q = b.rect;
          EXPECT_FALSE(p.x + p.w > q.x + 0.5 && q.x + q.w > p.x + 0.5 && p.y + p.h > q.y + 0.5 &&
                       q.y + q.h > p.y + 0.5)
              << "\"" << a.text << "\" over \"" << b.text << "\"";
        }
    }
  }
}

}  // namespace

// One line's size: the largest try from the most down to the least that
// fits across and up, the least tried even where the steps would pass over
// it; none where even the least is too wide or too high. A step of 1 tries
// every size (the ad's lines); the labels' step passes over some.
TEST(LayoutLine, TheLargestSizeThatFitsOneLine) {
  const auto s = platform::layout::layOut({}, 1280, 720, {1280, 720});
  const std::string text = "the steel safe";
  const auto at = [&](double size) { return platform::layout::textWidth(s, text, size, false); };
  const double lineH = 1.24;  // a line's height over its size (kLineHeight)
  const double labels = platform::layout::kSizeStep;
  struct Case {
    const char* what;
    double w, h, most, least, step;
    std::optional<double> size;
  };
  const Case cases[] = {
      {"room to spare: the most", 1000, 100, 24, 20, labels, 24},
      {"just as wide as at the most", at(24), 100, 24, 20, labels, 24},
      {"a hair too narrow for the most: the next step", at(24) - 0.1, 100, 24, 20, labels, 22},
      {"only the least, past the steps (24, 22, then 21)", at(21), 100, 24, 21, labels, 21},
      {"too narrow even for the least", at(21) - 0.1, 100, 24, 21, labels, std::nullopt},
      {"too low for the most", 1000, 22 * lineH, 24, 20, labels, 22},
      {"too low even for the least", 1000, 20 * lineH - 0.1, 24, 20, labels, std::nullopt},
      {"the most under the least: no size between", 1000, 100, 18, 20, labels, std::nullopt},
      {"every size: a hair too narrow for the most", at(24) - 0.1, 100, 24, 20, 1, 23},
      {"every size: down to one over the least", at(21), 100, 24, 20, 1, 21},
      {"every size: too narrow even for the least", at(20) - 0.1, 100, 24, 20, 1, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::layout::lineSize(s, text, c.w, c.h, c.most, c.least, false, c.step),
              c.size);
  }
}
