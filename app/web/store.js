//# allFunctionsCalledOnLoad
// (the line above asks the browser to compile all of this file's functions
// as it loads the file, on a thread of its own, rather than each one on its
// first call, on the way to the game's first frame)
// The game's stores in the browser's persistent storage (localStorage).
//
// The game keeps each store as one file in its data folder and saves it by
// writing a temporary file and renaming it over the old one (see Store in
// platform/services.h). In the page that folder lives in memory, and this
// file ties it to localStorage, one key per file:
//   - at start, every key "<prefix><file>" becomes the file <folder>/<file>;
//   - a rename onto a file of the folder writes the whole new record under the
//     file's key in one setItem call, so a tab closed at any moment leaves the
//     old record or the new one; a rename within the folder (a damaged record
//     kept aside as "<file>.bad-<n>") moves the stored value, exactly as it
//     was read, to the new key;
//   - removing a file removes its key.
// Temporary files are never stored.
//
// Storage never stops the game. Every call into it is guarded: storage that
// cannot be read at start gives empty stores, and the page then writes
// nothing (it would replace records it could not read); a save that is
// refused fails with EACCES and one that finds the storage full with ENOSPC
// (the page traces the cause; the game's own line then says the same thing
// in its words, never another cause), and the game goes on with the record
// it has in memory. The page is told (`notice`) whenever progress will not
// be kept.
//
// One tab at a time: each page writes its own mark under OWNER when it
// starts, so the tab whose mark stands last in the storage owns the stores.
// A tab that finds another tab's mark there (looked at whenever a storage
// event says a mark was written, at its next write and when it is shown
// again) writes nothing more and is told (`elsewhere`):
// otherwise a tab left open on old records would write them back over the
// progress made in another.
//
// Kept-aside copies: at most KEPT_ASIDE per store, the newest. At start the
// copies of each store are numbered 1, 2, ... from the oldest with the oldest
// dropped beyond KEPT_ASIDE - 1, so that the game's next copy (it takes the
// first free number) is the newest and the highest.
'use strict';

var TLStore = (function () {
  const PREFIX = 'tobrin-lodge/';
  const OWNER = 'tobrin-lodge.tab';  // not a store: outside PREFIX
  const KEPT_ASIDE = 3;
  const ASIDE = /^(.*)\.bad-([1-9][0-9]{0,8})$/;

  // localStorage itself may be refused (a storage-blocking setting).
  function storage() {
    try {
      return window.localStorage || null;
    } catch (e) {
      return null;
    }
  }

  const why = (e) => (e && e.name) || String(e);

  // Every key under PREFIX with its value, in key order. Throws what the
  // storage throws.
  function readAll(ls) {
    const found = [];
    const n = ls.length;
    for (let i = 0; i < n; ++i) {
      const key = ls.key(i);
      if (typeof key === 'string' && key.startsWith(PREFIX)) found.push(key);
    }
    found.sort();
    const out = new Map();
    for (const key of found) {
      const value = ls.getItem(key);
      if (value !== null) out.set(key, value);
    }
    return out;
  }

  // Numbers the kept-aside copies of each store 1, 2, ... from the oldest
  // (the lowest number), keeping the newest KEPT_ASIDE - 1. Returns whether
  // it changed the storage.
  function pruneAside(ls, entries) {
    const copies = new Map();  // record key -> [[n, key], ...]
    for (const key of entries.keys()) {
      const m = ASIDE.exec(key);
      if (!m) continue;
      if (!copies.has(m[1])) copies.set(m[1], []);
      copies.get(m[1]).push([Number(m[2]), key]);
    }
    let changed = false;
    for (const [record, list] of copies) {
      list.sort((a, b) => a[0] - b[0]);
      const kept = list.slice(-(KEPT_ASIDE - 1));
      const dropped = list.slice(0, list.length - kept.length);
      // Dropping first makes room for the moves.
      for (const [, key] of dropped) {
        ls.removeItem(key);
        changed = true;
      }
      kept.forEach(([n, key], i) => {
        if (n === i + 1) return;
        ls.setItem(record + '.bad-' + (i + 1), entries.get(key));
        ls.removeItem(key);
        changed = true;
      });
    }
    return changed;
  }

  // errno: {full, refused}, the error numbers of a full storage (ENOSPC)
  // and of a refused one (EACCES). hooks: trace(line), notice(text or null),
  // elsewhere(). Returns this tab's owner mark.
  function install(FS, folder, errno, hooks) {
    const ls = storage();
    const me = 'tab-' + Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
    const trace = (line) => hooks.trace('store: ' + line);
    let writable = false;
    let full = false;  // the storage refused the first write as full
    let lost = false;  // another tab owns the stores

    FS.mkdirTree(folder);
    const inFolder = (path) => {
      const slash = path.lastIndexOf('/');
      return slash >= 0 && path.slice(0, slash) === folder && slash < path.length - 1;
    };
    const keyOf = (path) => PREFIX + path.slice(path.lastIndexOf('/') + 1);
    const stored = (path) => inFolder(path) && !path.endsWith('.tmp');

    // Whether this tab still owns the stores; tells the page when it does not.
    function owned() {
      if (lost) return false;
      let owner;
      try {
        owner = ls.getItem(OWNER);
        if (owner === null) {  // the storage was cleared meanwhile
          ls.setItem(OWNER, me);
          owner = me;
        }
      } catch (e) {
        return true;  // cannot be told: the write itself will tell
      }
      if (owner !== me) loseOwnership();
      return !lost;
    }
    function loseOwnership() {
      if (lost) return;
      lost = true;
      trace('the game was opened in another tab, which keeps the progress from now on');
      hooks.elsewhere();
    }

    let entries = new Map();
    if (!ls) {
      trace('the browser refuses the page its storage: no saved progress is read or kept');
      hooks.notice('Progress will not be saved: this browser does not let the page keep it.');
    } else {
      const unreadable = (e) => {
        trace('the browser\'s storage cannot be read (' + why(e) + '): the game starts with ' +
              'no saved progress and keeps none');
        return null;
      };
      let found = null;
      try {
        found = readAll(ls);
      } catch (e) {
        unreadable(e);
      }
      // Before the first write: dropping old copies may be what makes room.
      if (found) {
        try {
          if (pruneAside(ls, found)) found = readAll(ls);
        } catch (e) {
          trace('the kept-aside copies cannot be tidied (' + why(e) + ')');
          try {
            found = readAll(ls);
          } catch (e2) {
            found = unreadable(e2);
          }
        }
      }
      if (found) {
        entries = found;
        try {
          ls.setItem(OWNER, me);
          writable = true;
        } catch (e) {
          full = e && e.name === 'QuotaExceededError';
          trace('the browser\'s storage refuses writes (' + why(e) + '): no progress is kept');
        }
      }
      if (!writable)
        hooks.notice('Progress will not be saved: the browser\'s storage cannot be used.');
    }
    for (const [key, value] of entries) {
      const name = key.slice(PREFIX.length);
      if (!name || name.includes('/') || name === '.' || name === '..') continue;
      try {
        FS.writeFile(folder + '/' + name, value);
      } catch (e) {
        trace('not read: ' + key + ' (' + (e.message || why(e)) + ')');
      }
    }

    if (ls && writable) {
      // The event tells that another tab wrote its mark, not that its mark
      // stands: two tabs opened together each hear of the other's mark,
      // perhaps after writing their own. The one whose mark stands in the
      // storage now keeps the stores.
      window.addEventListener('storage', (e) => {
        if (e.key === OWNER || e.key === null) owned();
      });
      // A tab frozen in the background may have missed the event.
      document.addEventListener('visibilitychange', () => {
        if (!document.hidden) owned();
      });
    }

    const refuse = (line, isFull) => {
      trace(line);
      throw new FS.ErrnoError(isFull ? errno.full : errno.refused);
    };

    const rename = FS.rename;
    FS.rename = function (from, to) {
      if (!stored(to)) {
        rename.call(FS, from, to);
        return;
      }
      if (!writable) refuse('not saved: ' + keyOf(to) + ' (the storage cannot be used)', full);
      if (!owned()) refuse('not saved: ' + keyOf(to) + ' (the game is open in another tab)');
      // A record kept aside moves as it was stored: the file holds its text
      // as UTF-8, which a value with a NUL or a lone surrogate does not
      // survive.
      let text = null;
      if (stored(from)) {
        try {
          text = ls.getItem(keyOf(from));
        } catch (e) {
          text = entries.get(keyOf(from)) ?? null;
        }
      }
      if (text === null) text = FS.readFile(from, { encoding: 'utf8' });
      try {
        ls.setItem(keyOf(to), text);
      } catch (e) {
        hooks.notice('Progress could not be saved: the browser\'s storage ' +
                     (e && e.name === 'QuotaExceededError' ? 'is full.' : 'refused it.'));
        refuse('cannot save ' + keyOf(to) + ': ' + why(e), e && e.name === 'QuotaExceededError');
      }
      hooks.notice(null);
      rename.call(FS, from, to);
      if (stored(from)) remove(keyOf(from));
    };

    function remove(key) {
      try {
        ls.removeItem(key);
      } catch (e) {
        trace('cannot remove ' + key + ': ' + why(e));
      }
    }

    const unlink = FS.unlink;
    FS.unlink = function (path) {
      unlink.call(FS, path);
      if (!stored(path) || !writable) return;
      if (owned()) remove(keyOf(path));
      else trace('not removed: ' + keyOf(path) + ' (the game is open in another tab)');
    };
    return me;
  }

  return { install: install, PREFIX: PREFIX };
})();
