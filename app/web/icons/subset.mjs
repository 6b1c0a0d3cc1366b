// Writes the icons the asset library names, and only those, as one Iconify
// JSON file for the page:
//   node subset.mjs ASSETS_DIR ICON_SET_JSON [MORE_ICON_SET_JSON...] OUT_JSON
// ASSETS_DIR is read like the game reads it (every *.json below it, inline
// symbols included); every `icon`, every name in `icons` and `locks` and a
// note's `opened` icon must be in a
// set, else nothing is written and the exit status is 1, naming the file and
// the symbol. A name without a colon is the first set's ("old-key"); one
// with a colon is another set's by its prefix ("game-icons:locked-chest").
// The output keys the icons by the library's names and gives each the width
// and height of its own set where they differ from the first set's.
import fs from "node:fs";
import path from "node:path";

function jsonFilesBelow(dir) {
  const out = [];
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) out.push(...jsonFilesBelow(full));
    else if (entry.isFile() && entry.name.endsWith(".json")) out.push(full);
  }
  return out.sort();
}

// Calls visit(name, symbol) for each symbol of a file, inline ones included
// (named "<parent>/<instance>" as the game names them).
function eachSymbol(symbols, visit) {
  const open = Object.entries(symbols ?? {});
  while (open.length > 0) {
    const [name, symbol] = open.pop();
    if (!symbol || typeof symbol !== "object") continue;
    visit(name, symbol);
    for (const child of Array.isArray(symbol.children) ? symbol.children : [])
      if (child && typeof child.symbol === "object") open.push([`${name}/${child.name}`, child.symbol]);
  }
}

// name -> the first "file: symbol 'S'" that names it.
function namedIcons(assetsDir) {
  const named = new Map();
  for (const file of jsonFilesBelow(assetsDir)) {
    const doc = JSON.parse(fs.readFileSync(file, "utf8"));
    const where = (symbol) => `${path.relative(assetsDir, file)}: symbol '${symbol}'`;
    eachSymbol(doc.symbols, (name, symbol) => {
      const names = [];
      if (typeof symbol.icon === "string") names.push(symbol.icon);
      for (const pair of Array.isArray(symbol.icons) ? symbol.icons : [])
        if (Array.isArray(pair) && typeof pair[1] === "string") names.push(pair[1]);
      for (const lock of Array.isArray(symbol.locks) ? symbol.locks : [])
        if (Array.isArray(lock) && typeof lock[1] === "string") names.push(lock[1]);
      if (symbol.opened && typeof symbol.opened.icon === "string") names.push(symbol.opened.icon);
      for (const icon of names) if (!named.has(icon)) named.set(icon, where(name));
    });
  }
  return named;
}

function subset(sets, named) {
  const [first, ...others] = sets;
  const width = first.width ?? 16, height = first.height ?? 16;
  const icons = {};
  const missing = [];
  for (const name of [...named.keys()].sort()) {
    const colon = name.indexOf(":");
    const set = colon < 0 ? first : others.find((s) => s.prefix === name.slice(0, colon));
    const own = colon < 0 ? name : name.slice(colon + 1);
    if (!set) {
      missing.push(`${named.get(name)}: icon '${name}' names no icon set given`);
    } else if (Object.hasOwn(set.icons, own)) {
      const icon = { ...set.icons[own] };
      if (!icon.width && (set.width ?? 16) !== width) icon.width = set.width ?? 16;
      if (!icon.height && (set.height ?? 16) !== height) icon.height = set.height ?? 16;
      icons[name] = icon;
    } else {
      missing.push(`${named.get(name)}: icon '${name}' is not in the set '${set.prefix}'`);
    }
  }
  return { missing, json: { prefix: first.prefix, width, height, icons } };
}

if (process.argv[1] && path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)) {
  const args = process.argv.slice(2);
  if (args.length < 3) {
    console.error("usage: node subset.mjs ASSETS_DIR ICON_SET_JSON [MORE_ICON_SET_JSON...] OUT_JSON");
    process.exit(2);
  }
  const [assetsDir, ...setFiles] = args;
  const outFile = setFiles.pop();
  const sets = [];
  for (const setFile of setFiles) {
    try {
      const set = JSON.parse(fs.readFileSync(setFile, "utf8"));
      if (!set || typeof set.icons !== "object" || typeof set.prefix !== "string")
        throw new Error("no Iconify icon set (a prefix and icons)");
      sets.push(set);
    } catch (e) {
      console.error(`${setFile}: ${e.message} (scripts/setup.sh packages installs the icon sets)`);
      process.exit(1);
    }
  }
  const { missing, json } = subset(sets, namedIcons(assetsDir));
  if (missing.length > 0) {
    for (const line of missing) console.error(line);
    process.exit(1);
  }
  const text = JSON.stringify(json);
  const old = fs.existsSync(outFile) ? fs.readFileSync(outFile, "utf8") : null;
  if (old !== text) fs.writeFileSync(outFile, text);
}
