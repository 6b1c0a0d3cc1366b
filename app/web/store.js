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
//     kept aside as "<file>.bad-<n>") moves the value to the new key;
//   - removing a file removes its key.
// Temporary files are never stored. Storage that is full or refused (private
// modes) makes the rename fail with ENOSPC: the game traces the failed save
// and goes on with the record it has in memory.
'use strict';

var TLStore = (function () {
  const PREFIX = 'tobrin-lodge/';

  // localStorage itself may be refused (a storage-blocking setting).
  function storage() {
    try {
      return window.localStorage;
    } catch (e) {
      return null;
    }
  }

  function install(FS, folder, enospc) {
    const ls = storage();
    FS.mkdirTree(folder);
    const inFolder = (path) => {
      const slash = path.lastIndexOf('/');
      return slash >= 0 && path.slice(0, slash) === folder && slash < path.length - 1;
    };
    const keyOf = (path) => PREFIX + path.slice(path.lastIndexOf('/') + 1);
    const stored = (path) => inFolder(path) && !path.endsWith('.tmp');
    const refuse = (why) => {
      console.warn('store: ' + why);
      throw new FS.ErrnoError(enospc);
    };

    if (ls) {
      for (let i = 0; i < ls.length; ++i) {
        const key = ls.key(i);
        if (!key || !key.startsWith(PREFIX)) continue;
        const name = key.slice(PREFIX.length);
        if (!name || name.includes('/') || name === '.' || name === '..') continue;
        FS.writeFile(folder + '/' + name, ls.getItem(key));
      }
    }

    const rename = FS.rename;
    FS.rename = function (from, to) {
      if (stored(to)) {
        if (!ls) refuse('the browser refuses its storage');
        const text = FS.readFile(from, { encoding: 'utf8' });
        try {
          ls.setItem(keyOf(to), text);
        } catch (e) {
          refuse('cannot save ' + keyOf(to) + ': ' + e.name);
        }
        rename.call(FS, from, to);
        if (stored(from)) ls.removeItem(keyOf(from));
        return;
      }
      rename.call(FS, from, to);
    };

    const unlink = FS.unlink;
    FS.unlink = function (path) {
      unlink.call(FS, path);
      if (stored(path) && ls) ls.removeItem(keyOf(path));
    };
  }

  return { install: install, PREFIX: PREFIX };
})();
