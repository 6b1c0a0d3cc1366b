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
//
// A set may be one of the game's own drawings (app/web/icons/drawn.json):
// there an icon's body may be a list of lines (joined), and may place
// another set's icon with `<icon name="game-icons:cobweb" x="0" y="0"
// size="160" color="#d0d4d8"/>` (its top left corner, the side of the
// square it fills, and the colour a single-colour icon is painted in; the
// drawing's own colour without one), which the copy turns into that icon's
// own picture; a name no set holds is refused like a name in the library.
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

const ICON_TAG = /<icon\s([^>]*?)\/>/g;

function attributes(text) {
  const out = {};
  for (const [, key, value] of text.matchAll(/([a-z]+)="([^"]*)"/g)) out[key] = value;
  return out;
}

// The set holding `name` and the icon's name in it (null: no set given).
function setOf(sets, name) {
  const colon = name.indexOf(":");
  const set = colon < 0 ? sets[0] : sets.slice(1).find((s) => s.prefix === name.slice(0, colon));
  return set ? { set, own: colon < 0 ? name : name.slice(colon + 1) } : null;
}

// `body` with its lines joined and every <icon .../> placed as the picture
// it names; a fault is pushed to `missing` (prefixed `where`).
function drawnBody(sets, body, where, missing, depth = 0) {
  const text = Array.isArray(body) ? body.join("") : body;
  if (typeof text !== "string" || !text.includes("<icon")) return text;
  return text.replace(ICON_TAG, (tag, attrs) => {
    const a = attributes(attrs);
    const found = a.name && depth < 3 ? setOf(sets, a.name) : null;
    const icon = found && Object.hasOwn(found.set.icons, found.own) ? found.set.icons[found.own] : null;
    const size = Number(a.size);
    if (!icon || !(size > 0)) {
      missing.push(`${where}: the drawing's part ${tag} names no icon of the sets given, or no size`);
      return "";
    }
    const w = icon.width ?? found.set.width ?? 16, h = icon.height ?? found.set.height ?? 16;
    const color = a.color ? ` color="${a.color}"` : "";
    return `<svg x="${Number(a.x) || 0}" y="${Number(a.y) || 0}" width="${size}" height="${size}" ` +
      `viewBox="0 0 ${w} ${h}"${color}>${drawnBody(sets, icon.body, where, missing, depth + 1)}</svg>`;
  });
}

function subset(sets, named) {
  const [first] = sets;
  const width = first.width ?? 16, height = first.height ?? 16;
  const icons = {};
  const missing = [];
  for (const name of [...named.keys()].sort()) {
    const found = setOf(sets, name);
    const set = found?.set, own = found?.own;
    if (!set) {
      missing.push(`${named.get(name)}: icon '${name}' names no icon set given`);
    } else if (Object.hasOwn(set.icons, own)) {
      const icon = { ...set.icons[own] };
      icon.body = drawnBody(sets, icon.body, `${named.get(name)}: icon '${name}'`, missing);
      if (!icon.width && (set.width ?? 16) !== width) icon.width = set.width ?? 16;
      if (!icon.height && (set.height ?? 16) !== height) icon.height = set.height ?? 16;
      icons[name] = icon;
    } else {
      missing.push(`${named.get(name)}: icon '${name}' is not in the set '${set.prefix}'`);
    }
  }
  return { missing, json: { prefix: first.prefix, width, height, icons } };
}

export { subset };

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
