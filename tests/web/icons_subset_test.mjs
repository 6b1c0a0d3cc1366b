// The web build's icon copy: only the icons the asset library names, inline
// symbols and per-label icons included, go into icons.json; a name the set
// lacks writes nothing and names the file and the symbol.
import { test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";

const script = new URL("../../app/web/icons/subset.mjs", import.meta.url).pathname;

function fixture(symbols) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "tl_icons_"));
  fs.mkdirSync(path.join(dir, "assets", "level1"), { recursive: true });
  fs.writeFileSync(path.join(dir, "assets", "level1", "scene.json"), JSON.stringify({ symbols }));
  const set = {
    prefix: "set", width: 32, height: 32,
    icons: { door: { body: "<path d='M0 0'/>" }, key: { body: "<g/>", width: 30 }, hammer: { body: "<b/>" } },
  };
  fs.writeFileSync(path.join(dir, "set.json"), JSON.stringify(set));
  const other = { prefix: "shapes", width: 512, height: 512, icons: { chest: { body: "<c/>" }, key: { body: "<k/>" } } };
  fs.writeFileSync(path.join(dir, "shapes.json"), JSON.stringify(other));
  return dir;
}

test("only the named icons are copied", () => {
  const dir = fixture({
    Door: { frames: 2, labels: [["a1", 1], ["a2", 2]], icons: [["a2", "door"]] },
    Box: { children: [{ name: "k", symbol: { icon: "key" } }] },
  });
  const out = path.join(dir, "icons.json");
  execFileSync("node", [script, path.join(dir, "assets"), path.join(dir, "set.json"), out]);
  assert.deepEqual(JSON.parse(fs.readFileSync(out, "utf8")), {
    prefix: "set", width: 32, height: 32,
    icons: { door: { body: "<path d='M0 0'/>" }, key: { body: "<g/>", width: 30 } },
  });
  fs.rmSync(dir, { recursive: true });
});

test("a name the set lacks writes nothing and is named with its file and symbol", () => {
  const dir = fixture({
    Box: { children: [{ name: "k", symbol: { icon: "kye" } }] },
    Note: { kind: "note", icon: "key", opened: { caption: "an open note", icon: "opne" } },
  });
  const out = path.join(dir, "icons.json");
  const run = spawnSync("node", [script, path.join(dir, "assets"), path.join(dir, "set.json"), out], {
    encoding: "utf8",
  });
  assert.equal(run.status, 1);
  assert.match(run.stderr, /level1\/scene\.json: symbol 'Box\/k': icon 'kye' is not in the set/);
  assert.match(run.stderr, /symbol 'Note': icon 'opne' is not in the set/);
  assert.equal(fs.existsSync(out), false);
  fs.rmSync(dir, { recursive: true });
});

test("a name with a prefix is taken from that set, keeping its size", () => {
  const dir = fixture({
    Chest: { icon: "shapes:chest", locks: [["a1", "shapes:key", "#ff0000"]] },
    Key: { icon: "key" },
    Box: { icon: "shapes:box" },
    Odd: { icon: "other:chest" },
  });
  const out = path.join(dir, "icons.json");
  const args = [script, path.join(dir, "assets"), path.join(dir, "set.json"), path.join(dir, "shapes.json"), out];
  let run = spawnSync("node", args, { encoding: "utf8" });
  assert.equal(run.status, 1);
  assert.match(run.stderr, /symbol 'Box': icon 'shapes:box' is not in the set 'shapes'/);
  assert.match(run.stderr, /symbol 'Odd': icon 'other:chest' names no icon set given/);
  fs.writeFileSync(path.join(dir, "assets", "level1", "scene.json"),
    JSON.stringify({ symbols: { Chest: { icon: "shapes:chest", locks: [["a1", "shapes:key", "#ff0000"]] }, Key: { icon: "key" } } }));
  run = spawnSync("node", args, { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  assert.deepEqual(JSON.parse(fs.readFileSync(out, "utf8")).icons, {
    key: { body: "<g/>", width: 30 },
    "shapes:chest": { body: "<c/>", width: 512, height: 512 },
    "shapes:key": { body: "<k/>", width: 512, height: 512 },
  });
  fs.rmSync(dir, { recursive: true });
});

test("a drawing's lines are joined and the icons it places become their pictures", () => {
  const dir = fixture({ Net: { icon: "drawn:net" }, Bad: { icon: "drawn:bad" } });
  const drawn = {
    prefix: "drawn", width: 512, height: 512,
    icons: {
      net: { body: ["<rect/>", '<icon name="shapes:chest" x="10" y="20" size="100" color="#aabbcc"/>', '<icon name="key" size="8"/>'] },
      bad: { body: ['<icon name="shapes:box" size="10"/>'] },
    },
  };
  fs.writeFileSync(path.join(dir, "drawn.json"), JSON.stringify(drawn));
  const out = path.join(dir, "icons.json");
  const args = [script, path.join(dir, "assets"), path.join(dir, "set.json"), path.join(dir, "shapes.json"),
    path.join(dir, "drawn.json"), out];
  let run = spawnSync("node", args, { encoding: "utf8" });
  assert.equal(run.status, 1);
  assert.match(run.stderr, /symbol 'Bad': icon 'drawn:bad': the drawing's part <icon name="shapes:box" size="10"\/> names no icon/);
  assert.doesNotMatch(run.stderr, /'Net'/);
  assert.equal(fs.existsSync(out), false);
  fs.writeFileSync(path.join(dir, "assets", "level1", "scene.json"), JSON.stringify({ symbols: { Net: { icon: "drawn:net" } } }));
  run = spawnSync("node", args, { encoding: "utf8" });
  assert.equal(run.status, 0, run.stderr);
  assert.equal(JSON.parse(fs.readFileSync(out, "utf8")).icons["drawn:net"].body,
    '<rect/><svg x="10" y="20" width="100" height="100" viewBox="0 0 512 512" color="#aabbcc"><c/></svg>' +
    '<svg x="0" y="0" width="8" height="8" viewBox="0 0 30 32"><g/></svg>');
  fs.rmSync(dir, { recursive: true });
});
