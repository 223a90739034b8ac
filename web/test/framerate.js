// The store's frame rate in headless Chromium's software WebGL 2 at 1280x720, at low and high
// quality: animation frames counted over 10 s after a 5 s warm-up (the game draws one per frame).
// Usage: node framerate.js URL   (PLAYWRIGHT: the playwright-core folder)
'use strict';
const { chromium } = require(process.env.PLAYWRIGHT || 'playwright-core');

const url = process.argv[2];
const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');

(async () => {
  const executablePath = process.env.CHROMIUM ||
    require('child_process').execSync('command -v chromium', { shell: '/bin/sh' }).toString().trim();
  const browser = await chromium.launch({ executablePath, headless: true, args: flags });
  for (const quality of ['low', 'high']) {
    const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
    const page = await context.newPage();
    await page.goto(url + `?scene=Store&store=working&ads=nofill&quality=${quality}`);
    await page.waitForFunction(() => window.Module && Module.started, null, { timeout: 120000 });
    await page.waitForTimeout(5000);
    const fps = await page.evaluate(() => new Promise(resolve => {
      let frames = 0;
      const start = performance.now();
      function count(now) {
        frames++;
        if (now - start < 10000) requestAnimationFrame(count);
        else resolve(frames * 1000 / (now - start));
      }
      requestAnimationFrame(count);
    }));
    console.log(`web frame rate: the store at 1280x720, ${quality} quality: ${fps.toFixed(1)} frames per second`);
    await context.close();
  }
  await browser.close();
})().catch(error => { console.error(error); process.exit(1); });
