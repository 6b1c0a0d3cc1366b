// Run before the node driver (tobrin-lodge.js) starts: it sees the process's
// environment and arguments as the native program does.
//
// - The environment: the program reads HOME and XDG_DATA_HOME for its data
//   folder; without this it would see the toolchain's stand-in environment.
// - The arguments: node hands them over decoded as UTF-8, and the file names
//   the program passes on are encoded as UTF-8 again, so a byte that is not
//   UTF-8 would name another file than the native program's. Such an
//   argument is refused (exit status 2), naming it.
'use strict';

(function () {
  let raw = null;
  try {
    raw = require('fs').readFileSync('/proc/self/cmdline');
  } catch (e) {
    return;  // no such file here: nothing can be told
  }
  const parts = [];
  for (let start = 0; start < raw.length;) {
    let end = raw.indexOf(0, start);
    if (end < 0) end = raw.length;
    parts.push(raw.subarray(start, end));
    start = end + 1;
  }
  const given = process.argv.length - 2;  // after node and the script
  const decoder = new TextDecoder('utf-8', { fatal: true });
  parts.slice(parts.length - given).forEach((bytes, i) => {
    try {
      decoder.decode(bytes);
    } catch (e) {
      const shown = Array.from(bytes, (b) => (b >= 0x20 && b < 0x7f ? String.fromCharCode(b)
        : '\\x' + b.toString(16).padStart(2, '0'))).join('');
      process.stderr.write('tobrin-lodge: argument ' + (i + 1) + ', ' + shown + ', is not ' +
                           'UTF-8: under node it would name another file than the one given; ' +
                           'use the native program (build/normal/tobrin-lodge) for it\n');
      process.exit(2);
    }
  });
})();

Module.preRun = (Module.preRun || []).concat([function () {
  Object.assign(ENV, process.env);
}]);
