// What the browser tests and the browser measures (bench.mjs, memory.mjs)
// share: the browser, its flags, the server of ./play --web for build/web/site
// (scripts/serve_site.py: Debian's nginx), and the way into level 1.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const ROOT = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const SITE = path.join(ROOT, 'build/web/site');

// The address of the site's file `file` below `base`, with or without the
// version the build puts after its name ("main.js?v=..."), for page.route.
export function siteFile(base, file) {
  return new RegExp('^' + (base + file).replace(/[.*+?^${}()|[\]\\]/g, '\\$&') + '(\\?.*)?$');
}

export function findChromium() {
  if (process.env.TL_CHROMIUM) return process.env.TL_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const p = path.join(dir, name);
      try {
        fs.accessSync(p, fs.constants.X_OK);
        return p;
      } catch (e) { /* not here */ }
    }
  }
  throw new Error('no chromium on PATH (set TL_CHROMIUM to the browser to use)');
}

export function startServer() {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [path.join(ROOT, 'scripts/serve_site.py'), '--port', '0', SITE],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      const line = out.split('\n')[0];
      if (out.includes('\n')) resolve({ server, url: line.trim() });
    });
    server.on('exit', (code) => reject(new Error('the server stopped (' + code + ')')));
  });
}

// Chromium's own connections are refused on closed networks: those flags keep
// it quiet. Its sandbox cannot start as root, so only then is it turned off.
export function browserArgs() {
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}


// A new page of the game at `url` (with the test hook), started into level 1
// by mouse clicks: on its first scene, the level running.
export async function startLevel1(context, url) {
  const page = await context.newPage();
  await page.goto(url + '?testhook');
  await page.waitForFunction(() => window.tobrinTest && window.tobrinTest.ready());
  await page.waitForFunction(() => window.tobrinTest.dump().t > 3100);
  for (const p of ['play_btn', 'next_btns', 'L1', 'level.play_btn']) {
    await page.waitForTimeout(300);
    const c = await page.evaluate((q) => window.tobrinTest.centre(q), p);
    if (c.error) throw new Error(p + ': ' + c.error);
    await page.mouse.click(c.x, c.y);
  }
  await page.waitForTimeout(300);
  const level = await page.evaluate(() => window.tobrinTest.dump().level);
  if (!level || level.label === 'StartPage') throw new Error('level 1 did not start');
  return page;
}
