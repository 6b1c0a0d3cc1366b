// The level runtime: the machinery every level object carries. A level class
// (Level1..Level4) derives from LevelRuntime, hands it its LevelData and
// overrides the scene wiring hooks ZOOM_SHOTS_FUN_1..5; everything else
// (start page, timers, scenes, hotspots and zoom views, inventory, pick-up,
// item use, in-window views, menus, connectivity, progress record, final
// page) lives here and is shared by the four levels.
//
// Where each part is implemented:
//   level_runtime.cpp  construction, label wiring, reset, input lock, content helpers
//   start_page.cpp     start page, Play, Continue, INITFUN, the two level timers
//   level_end.cpp      REMOVE_LIST, final page, Again, Next
//   scenes.cpp         scene entry, arrows
//   hotspots.cpp       hotspot arming, completion check, zoom views, Down, auto-close
//   record.cpp         progress record (SAVE_FUN, LOAD_FUN)
//   inventory.cpp      inventory panel                          (runtime-II)
//   pickup.cpp         pick-up and fly-in                       (runtime-II)
//   item_use.cpp       item use and the armed target            (runtime-II)
//   in_window.cpp      in-window views of the four levels       (runtime-II)
//   menus.cpp          menu buttons, pop-ups and sound          (runtime-II)
//   connectivity.cpp   connectivity check and no-connection pop-up (runtime-II)
//
// Fields and handlers are public on purpose: the level content and the driver
// read and write the state tables directly.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/clip.h"
#include "platform/listener.h"
#include "platform/runtime.h"
#include "platform/services.h"
#include "runtime/level_data.h"
#include "shell/level_api.h"

namespace game {

class MainClass;
struct ProgressRecord;
using ClipPtr = platform::ClipPtr;
using TapEvent = platform::TapEvent;

class LevelRuntime : public LevelApi, public platform::Owner {
 public:
  using ClipPtr = platform::ClipPtr;
  using TapEvent = platform::TapEvent;
  using TapListener = platform::TapListener;
  using Handler = std::function<void()>;
  using TapHandler = std::function<void(const TapEvent&)>;
  using LabelWiring = std::vector<std::pair<std::string, Handler>>;

  // `levelClip` is MainGameMc<n>, a child of StartGameMc on the game screen;
  // the level reaches the main instance through it (mainInstance()).
  // `data` must outlive the object (levelData(n) does).
  LevelRuntime(ClipPtr levelClip, const LevelData& data);
  LevelRuntime(const LevelRuntime&) = delete;
  LevelRuntime& operator=(const LevelRuntime&) = delete;
  ~LevelRuntime() override;

  // ------------------------------------------------------------ LevelApi
  int levelNumber() const override { return data_.level; }
  void SAVE_FUN() override;        // record.cpp
  void REMOVE_LIST() override;     // level_end.cpp
  void FINAL_PAGE_FUN() override;  // level_end.cpp
  void soundFun() override;        // menus.cpp

  const LevelData& levelData() const { return data_; }
  // The main instance: the grandparent of the level clip (null once the level
  // clip has left the game screen).
  MainClass* mainInstance() const;
  platform::Runtime& runtime() const { return runtime_; }

  // ------------------------------------------------------------ level object (level_runtime.cpp)
  ClipPtr GAME_LEVEL;                   // the level clip (GAME_LEVEL_1..GAME_LEVEL_4)
  platform::Store* LEVEL_SO = nullptr;  // the level's store (LEVEL_SO_1..LEVEL_SO_4)

  int CFRAME = 1;                // the scene shown: level clip frame - 1
  int GME_TOPCOUNT = 0;          // number of the open hotspot, 0 for none
  int GME_ID = 0;                // its child index before it was raised
  ClipPtr GME_CLIP;              // the open hotspot clip
  ClipPtr DOWN_CLIP;             // the content clip of the open detail view
  int HIT_ID = 0;                // levels 2..4: the item the armed target awaits
  ClipPtr HIT_PARENT_CLIP;       // levels 2..4: the armed target's content clip
  ClipPtr TEMP_HIT_PARENT_CLIP;  // levels 2..4: its copy while an in-window view is open

  int GAME_Total = 0;
  std::vector<int> GAME_Arr;                       // held items, newest first (zero-based)
  std::vector<std::array<int, 2>> OBJECTTAKE_ARR;  // [n][1] = item n taken; [0] placeholder
  std::vector<int> HIT_ARR;                        // [i] = flag i; [0] placeholder
  std::vector<int> COMPLETE_ARR1, COMPLETE_ARR2, COMPLETE_ARR3, COMPLETE_ARR4, COMPLETE_ARR5;
  std::vector<ArrowRow> BTN_Array;               // one-based by scene
  std::vector<ArrowNavRow> Btn_Nav_Array;        // one-based by scene
  std::vector<ClipPtr> ARROW_BTN_ARRAY;          // LeftBtn, RightBtn, UpBtn, DownBtn
  std::vector<int> GME_IN_WIN_ARR;               // one-based by in-window view
  std::vector<InWindowRule> GME_IN_WIN_OBJ_ARR;  // one-based by in-window view

  ClipPtr Z_IN_WIN_CLIP;   // InWind, taken when play starts
  ClipPtr DUMMY_CLIP;      // the slot of the current press
  int GME_IN_WIN_NUM = 0;  // the view the current press opens
  ClipPtr BTN_CLIP;        // the arrow of the current tap

  std::int32_t Score = 0;
  std::int32_t TIMECNT = kCountdownStart;
  platform::TimerId gid = 0;   // score interval
  platform::TimerId tInt = 0;  // countdown interval

  bool bg_mut = false;  // music switched off
  bool ef_mut = false;  // effects switched off
  // Sounds last started: the platform's sounds have no handles, so these keep
  // the library names (empty before the first one).
  std::string bgSndObj;
  std::string subSoundObj1;

  bool hasWifi = false;                      // verdict of the last connectivity check
  std::optional<platform::GlowFilter> glow;  // levels 2..4

  // The done marks of scene s (1..5).
  std::vector<int>& completeArr(int s);
  const std::vector<int>& completeArr(int s) const;

  void Level_process();  // wires the level clip's seven labels (Level1_process..)
  void RESET_FUN();
  void DisabledFunc();
  void EnabledFunc();
  void rateBtnFun(const TapEvent& e);  // the main instance's click, whatever ef_mut says

  // ------------------------------------------------------------ start page and timers
  // (start_page.cpp)
  void START_PAGE_FUN();
  void PLAYBTN_FUN(const TapEvent& e);
  void LOADBTN_FUN(const TapEvent& e);
  void INITFUN();
  void gametimer();
  void timerFun();
  // Whether the six pause flags of the main instance let a tick count.
  bool ticksCount() const;

  // ------------------------------------------------------------ level end (level_end.cpp)
  void AGAINBTN_FUN(const TapEvent& e);
  void NextLevelFun(const TapEvent& e);

  // ------------------------------------------------------------ scenes (scenes.cpp)
  void FRAME_1_FUN();
  void FRAME_2_FUN();
  void FRAME_3_FUN();
  void FRAME_4_FUN();
  void FRAME_5_FUN();
  void NAVIGATION_FUN();
  void BTN_NAVIGATE_FUN(const TapEvent& e);
  // Content hooks: each calls the content's wiring handlers of its scene in
  // hotspot order (Z_1_FUN1 ...). The runtime calls them on every scene entry.
  virtual void ZOOM_SHOTS_FUN_1() {}
  virtual void ZOOM_SHOTS_FUN_2() {}
  virtual void ZOOM_SHOTS_FUN_3() {}
  virtual void ZOOM_SHOTS_FUN_4() {}
  virtual void ZOOM_SHOTS_FUN_5() {}

  // ------------------------------------------------------------ hotspots and zoom views
  // (hotspots.cpp)
  void ZOOM_CALL_FUN(const ClipPtr& sceneClip, int s, int first, int last);
  void ZOOM_CHECK_FUN(int s, int k);
  void ZOOM_PRESS_FUN(const TapEvent& e);
  void ZOOM_RE_SET_FUN(const ClipPtr& sceneClip);
  void BTN_VISIBLE_FUN();
  void DownBtn_fun(const TapEvent& e);
  void DOWN_SET_FUN();

  // ------------------------------------------------------------ inventory panel (inventory.cpp,
  // runtime-II)
  void SCROLL_FUN();
  void Up_ARR_FUN(const TapEvent& e);
  void Down_ARR_FUN(const TapEvent& e);
  void Inventrys_Fun();
  void pannalscontentclicks(const TapEvent& e);
  void OBJ_ARRANGE_FUN();
  void OBJ_ARRANGE_FUN1();
  void OBJECT_SPLICE_FUN(int n);

  // ------------------------------------------------------------ pick-up and fly-in (pickup.cpp,
  // runtime-II) Wires the pick-ups "obj<n>_0" of the listed items inside `clip`.
  void SINGLE_OBJECT_PROC_FUN(const ClipPtr& clip, const std::vector<int>& items);
  void S_CLIP_FUN(const TapEvent& e);
  void zoomfun1(const ClipPtr& called);

  // ------------------------------------------------------------ item use (item_use.cpp,
  // runtime-II) A new listener (fresh identity) bound to item n and the target's content clip.
  TapListener HitCheckFun(int n, const ClipPtr& target);
  TapListener ObjectHitCheckFun(int n, const ClipPtr& target);
  void HitProcessFun(int n, const ClipPtr& target);
  void ObjectHitProcessFun(int n, const ClipPtr& target);
  // Whether a tap on `target` uses item n: target armed, n held and selected.
  bool itemUseValid(int n, const ClipPtr& target) const;

  // ------------------------------------------------------------ in-window views (in_window.cpp,
  // runtime-II)
  void IN_WIN_PAN_FUN();
  void CLOSE_BTN();
  void CLOSE_BTN_FUN(const TapEvent& e);
  void IN_WIN_OBJ_FUN();
  // The inventory slot of each item that owns an in-window view shows the
  // item as it looks once read when that view's step is done (its flag set),
  // as it was otherwise: on Play and Continue, and as a view rests on its
  // done label (in_window.cpp).
  void settleNoteLooks();
  void IN_WIN_1_FUN();
  void IN_WIN_2_FUN();
  void IN_WIN_3_FUN();
  void IN_WIN_4_FUN();
  void IN_WIN_5_FUN();

  // ------------------------------------------------------------ menus and sound (menus.cpp,
  // runtime-II)
  void HINT_HOME_FUN();
  void playSound1(const std::string& name);
  void MUTE_CLICK_FUN(const TapEvent& e);
  void cls_FUN(const TapEvent& e);
  void bg_snd_FUN(const TapEvent& e);
  void e_snd_FUN(const TapEvent& e);
  void HOME_CLICK_FUN(const TapEvent& e);
  void HOME_YES_FUN(const TapEvent& e);
  void HOME_NO_FUN(const TapEvent& e);
  void HINT_CLICK_FUN(const TapEvent& e);

  // ------------------------------------------------------------ connectivity (connectivity.cpp,
  // runtime-II)
  void INTERNETCHECKFUN();
  void isConnectionOn();
  void onNetwork_ChangeHandler(int change);
  void okBtnFun(const TapEvent& e);
  // Ends this object's network-change subscription (when it is dropped).
  void endNetworkSubscription();

  // ------------------------------------------------------------ progress record (record.cpp)
  // Loads the record when the store holds a whole, well-formed one; returns
  // whether it did (a damaged record is kept aside and loads nothing).
  bool LOAD_FUN();
  // Whether the store holds a whole, well-formed record of this level. A
  // damaged record is kept aside (the store is emptied) and counts as none.
  bool hasRecord();
  void clearRecord();

  // ------------------------------------------------------------ shared content helpers
  // In level_runtime.cpp, except armItemUse/armTwoUse (item_use.cpp) and
  // held/selected/slot (inventory.cpp), which runtime-II implements.
  // Attaches one handler per label of `clip` (in place of earlier ones),
  // silenced once this level object is gone. Unknown labels are skipped.
  void wireLabels(const ClipPtr& clip, const LabelWiring& wiring);
  // Button look, out of the tab order, and `handler` as the clip's one tap
  // listener of the level: arming a clip again replaces its earlier listener.
  void arm(const ClipPtr& clip, const std::string& name, TapHandler handler);
  // The same with a listener made elsewhere (the item-use listeners).
  void armListener(const ClipPtr& clip, TapListener listener);
  // Removes the clip's armed listener and its button look.
  void disarm(const ClipPtr& clip);
  // Click step: arms `clickmc` of `content`; the tap disarms it, sets
  // `flagOnTap` (when not 0) and plays `content` on from `playFrom` (the next
  // frame when empty).
  void armClickStep(const ClipPtr& content, const std::string& name, int flagOnTap = 0,
                    const std::string& playFrom = "");
  // Detail-view opener at content label "a1": arms `clickmc`; the tap disarms
  // it, remembers `content` in DOWN_CLIP and shows "a2".
  void armDetailOpener(const ClipPtr& content, const std::string& name);
  // Auto-close: when flag `guard` is 0, 300 ms later (if still 0) sets it,
  // runs `before`, DOWN_SET_FUN, then `after`.
  void autoClose(int guard, Handler before = {}, Handler after = {});
  // Levels 2..4: arms the item use of item n (HIT_ID, HIT_PARENT_CLIP and a
  // fresh HitCheckFun listener on hitMc, replacing an earlier arming).
  void armItemUse(const ClipPtr& hitMc, int n, const ClipPtr& content);
  // The same for a two-use item (ObjectHitCheckFun).
  void armTwoUse(const ClipPtr& hitMc, int n, const ClipPtr& content);

  // How many times a puzzle was given its answer while its clue was still
  // unseen (the answer then does nothing): what the game tells the player,
  // no state of the level.
  int answersBeforeClue = 0;
  // Counts keyed by a puzzle's counters: the presses of this attempt that
  // are right but for the unseen clue (see orderPress).
  std::map<const int*, int> rightButForClue;

  bool flag(int i) const;               // HIT_ARR[i] == 1 (false out of range)
  void setFlag(int i);                  // HIT_ARR[i] = 1
  bool taken(int n) const;              // item n taken
  bool held(int n) const;               // item n in GAME_Arr            (inventory.cpp)
  bool selected(int n) const;           // slot "md<n>" shows frame 2    (inventory.cpp)
  ClipPtr slot(int n) const;            // PAN_MC.CONT_MC.md<n>          (inventory.cpp)
  ClipPtr scene(int s) const;           // Clip<s> of the level clip (null off its frame)
  ClipPtr hotspot(int s, int k) const;  // m<k> of Clip<s>
  ClipPtr levelChild(const std::string& path) const;  // below the level clip
  // One-shot delay tied to this level object's life (and silent once the
  // level clip has left the stage).
  platform::TimerId after(std::int64_t ms, Handler fn);
  // The identity of the bound listener `name` of this level object (the one
  // bindTap and arm add), for removing it.
  platform::ListenerId listenerId(const std::string& name) const {
    return {static_cast<const platform::Owner*>(this), name};
  }
  void lock() { DisabledFunc(); }
  void unlock() { EnabledFunc(); }
  // How many clips hold a listener armed by arm()/armListener() (clips that
  // have gone included until the next arming drops them).
  std::size_t armedClipCount() const { return armed_.size(); }

 protected:
  // The scene entry of scene s (FRAME_1_FUN..FRAME_5_FUN).
  void enterScene(int s);
  void callSceneWiring(int s);
  // Down (byDownButton) and the auto-close: the detail view, else the zoom view.
  void closeView(bool byDownButton);
  void forgetTarget();  // levels 2..4: HIT_ID 0, HIT_PARENT_CLIP none
  // Again and Next: fresh tables, countdown and score, no record, silence.
  void restartTables();
  // Stops both level intervals (harmless when none runs).
  void stopTimers();
  // The main instance's end flag of this level (GAME_LEVEL<n>_END).
  bool* levelEndFlag() const;
  // Sets button look and tab order off for a clip the runtime wires itself,
  // and adds the bound listener `name` (one registration however often).
  void bindTap(const ClipPtr& clip, const std::string& name, TapHandler handler,
               platform::ClipEvent event = platform::ClipEvent::Tap);

  const LevelData& data_;
  platform::Runtime& runtime_;

 private:
  // Reads the whole record into `r`; a damaged one is kept aside.
  bool readRecord(ProgressRecord& r);
  // Listener id armed on each clip by arm()/armListener(). Keyed by the
  // clip's ownership, not its address: an entry never matches a new clip that
  // happens to get the address of one that has gone, and entries of clips
  // that have gone are dropped whenever a clip is armed.
  using ArmedMap = std::map<std::weak_ptr<platform::Clip>, platform::ListenerId,
                            std::owner_less<std::weak_ptr<platform::Clip>>>;
  ArmedMap armed_;
};

}  // namespace game
