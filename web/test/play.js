// The browser build played in headless Chromium through Module.drive, as a player would: the
// start-up hands over to the main menu, Play and Free play open the store (already bought and
// cleaned), a box is ordered on the laptop, carried from the drop-off to the shelf that fits it,
// and the store is opened at its sign. After a reload the balance and the shelf are as they were.
// Usage: node play.js URL SCREENSHOT_FOLDER   (PLAYWRIGHT: the playwright-core folder)
'use strict';
const { chromium } = require(process.env.PLAYWRIGHT || 'playwright-core');
const assert = require('assert');
const path = require('path');

const [url, shots] = process.argv.slice(2);
// Software WebGL 2 in a headless Chromium: SwiftShader through ANGLE.
const flags = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist'];
if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox'); // Chromium refuses root otherwise
let failures = 0, passes = 0;

async function check(name, body) {
  try {
    await body();
    passes++;
    console.log('ok   ' + name);
  } catch (error) {
    failures++;
    console.log('FAIL ' + name + ': ' + (error && error.message));
  }
}

class Game {
  constructor(page) { this.page = page; }
  async open(query) {
    await this.page.goto(url + query);
    await this.page.waitForFunction(() => window.Module && Module.started, null, { timeout: 120000 });
  }
  async send(command) {
    const answer = await this.page.evaluate(c => Module.drive(c), command);
    if (!answer.ok) throw new Error(JSON.stringify(command) + ' -> ' + answer.error);
    return answer;
  }
  async tryCommand(command) { return this.page.evaluate(c => Module.drive(c), command); }
  async exists(p) { return (await this.tryCommand({ cmd: 'find', path: p })).ok; }
  async run(seconds) { return this.send({ cmd: 'run', seconds }); }
  async step(frames) { return this.send({ cmd: 'step', frames }); }
  async fields(p, component) { return (await this.send({ cmd: 'get', path: p, component })).fields; }
  async pref(key) { return (await this.send({ cmd: 'prefs', key })).value; }
  async click(p) { await this.send({ cmd: 'click', path: p }); await this.run(0.3); }
  async use(p, distance) {
    await this.send({ cmd: 'aim', path: p, distance: distance || 1.2 });
    await this.send({ cmd: 'button', name: 'Interact', action: 'tap' });
    await this.step(2);
  }
  async closeAds() {
    for (let tries = 0; tries < 20 && await this.exists('AdOverlay'); ++tries) {
      await this.run(1.0);
      await this.tryCommand({ cmd: 'click', path: 'AdOverlay/Window/Close' });
      await this.step(2);
    }
  }
  async throughLoading() { await this.run(4.2); await this.closeAds(); await this.step(2); }
  async shot(name) {
    const file = path.join(shots, name);
    await this.page.screenshot({ path: file });
    console.log('screenshot ' + file);
  }
}

(async () => {
  const executablePath = process.env.CHROMIUM ||
    require('child_process').execSync('command -v chromium', { shell: '/bin/sh' }).toString().trim();
  const browser = await chromium.launch({ executablePath, headless: true, args: flags });
  const context = await browser.newContext({ viewport: { width: 1280, height: 720 } });
  const page = await context.newPage();
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('page error: ' + e.message));
  const game = new Game(page);
  let balance = null, shelfPath = null, onShelf = null;
  try {
    await check('the page loads and the game reaches the main menu', async () => {
      await game.open('?drive=1&store=working');
      assert.ok(await game.exists('StartupCanvas'));
      await game.run(6.5);
      await game.closeAds();
      assert.ok(await game.exists('MenuCanvas'), 'no main menu');
      if ((await game.tryCommand({ cmd: 'find', path: 'MenuCanvas/StartBonusPanel' })).activeInHierarchy)
        await game.click('MenuCanvas/StartBonusPanel/Card/OkButton');
      await game.shot('web-menu.png');
    });
    await check('Play and Free play open the bought and cleaned store', async () => {
      await game.click('MenuCanvas/PlayButton');
      await game.throughLoading();
      await game.click('ModeCanvas/FreePlayButton');
      await game.throughLoading();
      assert.ok(await game.exists('Outside/StoreSign'), 'not in the store');
      assert.strictEqual(await game.pref('StoreCleaned'), 1);
    });
    await check('a box ordered on the laptop is paid from the balance', async () => {
      const before = (await game.pref('Coins')) ?? 1300; // a new game's balance, until first written
      await game.send({ cmd: 'set', path: 'Outside/Delivery', component: 'ManageDelivery', fields: { deliveryTime: 1.0 } });
      await game.use('Store/Laptop');
      const list = 'LaptopCanvas/StorePanel/Goods/ElectronicsList/Viewport/Content';
      const rows = (await game.send({ cmd: 'find', path: list })).children;
      assert.ok(rows.length > 0, 'the laptop lists no goods');
      await game.shot('web-laptop.png');
      await game.send({ cmd: 'call', path: list + '/' + rows[0], component: 'Product', method: 'AddToCartButton' });
      await game.send({ cmd: 'call', path: 'Store/Laptop', component: 'OnlineStoreManager', method: 'Buy' });
      await game.send({ cmd: 'call', path: 'Store/Laptop', component: 'OnlineStoreManager', method: 'Close' });
      await game.step(2);
      const after = await game.pref('Coins');
      assert.ok(after < before, `balance ${before} -> ${after}`);
    });
    await check('the delivered box goes onto the shelf that fits it', async () => {
      await game.run(2.0);
      const boxes = (await game.send({ cmd: 'find', path: 'Outside/Delivery/DropOff' })).children;
      assert.ok(boxes.length > 0, 'no box at the drop-off');
      await game.use('Outside/Delivery/DropOff/' + boxes[0]);
      await game.step(20);
      const carried = (await game.fields('Player', 'Interactor')).collectedItem;
      assert.ok(carried, 'the box was not picked up');
      const shelfType = (await game.fields(carried, 'Collectable')).itemInfo.shelfType;
      for (const p of (await game.send({ cmd: 'query', component: 'Shelf' })).paths)
        if ((await game.fields(p, 'Shelf')).itemInfo.shelfType === shelfType) shelfPath = p;
      assert.ok(shelfPath, 'no shelf for ' + shelfType);
      await game.use(shelfPath);
      await game.run(3.0);
      onShelf = (await game.fields(shelfPath, 'Shelf')).placedItems.length;
      assert.ok(onShelf > 0, 'nothing on the shelf');
      await game.shot('web-shelf.png');
    });
    await check('the store opens at its sign', async () => {
      await game.send({ cmd: 'aim', path: 'Outside/TownEdge/Kerb', distance: 3.0 });
      await game.use('Outside/StoreSign', 1.6);
      await game.run(0.6);
      assert.strictEqual((await game.fields('Outside/StoreSign', 'StoreStatus')).isStoreOpen, true);
      await game.shot('web-open.png');
      balance = await game.pref('Coins');
    });
    await check('after a reload the balance and the shelf are as they were', async () => {
      // What was committed reaches IndexedDB within two seconds.
      await page.waitForTimeout(2500);
      await page.waitForFunction(() => Module.lastSync && Date.now() - Module.lastSync > 100, null, { timeout: 10000 });
      await game.open('?drive=1');
      await game.send({ cmd: 'load', scene: 'Store' });
      await game.step(3);
      assert.strictEqual(await game.pref('Coins'), balance);
      assert.strictEqual((await game.fields(shelfPath, 'Shelf')).placedItems.length, onShelf);
      await game.shot('web-reloaded.png');
    });
    await check('a second tab on the same save says so and does not save', async () => {
      const second = await context.newPage();
      await second.goto(url + '?drive=1');
      await second.waitForFunction(() => window.Module && Module.started, null, { timeout: 120000 });
      assert.strictEqual(await second.evaluate(() => Module.saveLocked), false);
      assert.ok(await second.isVisible('#readonly'), 'no message in the second tab');
      assert.strictEqual(await page.evaluate(() => Module.saveLocked), true);
      await second.close();
    });
    await check('the canvas follows the window size', async () => {
      await page.setViewportSize({ width: 900, height: 600 });
      await page.waitForTimeout(500);
      await game.step(2);
      assert.deepStrictEqual(await page.evaluate(() => [Module.canvas.width, Module.canvas.height]), [900, 600]);
      await page.setViewportSize({ width: 1280, height: 720 });
      await page.waitForTimeout(500);
    });
    await check('without WebGL 2 the page says so and downloads nothing more', async () => {
      const bare = await browser.newContext();
      await bare.addInitScript(() => {
        const original = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          return kind === 'webgl2' ? null : original.call(this, kind, ...rest);
        };
      });
      const other = await bare.newPage();
      const asked = [];
      other.on('request', r => asked.push(r.url()));
      await other.goto(url);
      await other.waitForTimeout(500);
      assert.match(await other.textContent('#failure'), /no WebGL 2/);
      assert.ok(await other.isVisible('#failure'));
      assert.ok(!asked.some(u => u.endsWith('.wasm') || u.endsWith('.js')), asked.join(' '));
      await bare.close();
    });
    await check('a tap on a touch screen presses the button under it', async () => {
      const touch = await browser.newContext({ viewport: { width: 1280, height: 720 }, hasTouch: true });
      const tapped = new Game(await touch.newPage());
      await tapped.open('?drive=1&ads=nofill');
      await tapped.run(6.5);
      const ok = 'MenuCanvas/StartBonusPanel/Card/OkButton';
      assert.ok((await tapped.send({ cmd: 'find', path: 'MenuCanvas/StartBonusPanel' })).activeInHierarchy);
      const at = await tapped.send({ cmd: 'screenpoint', path: ok });
      await tapped.page.touchscreen.tap(at.x, at.y);
      await tapped.step(30);
      assert.strictEqual((await tapped.send({ cmd: 'find', path: 'MenuCanvas/StartBonusPanel' })).activeInHierarchy, false);
      await touch.close();
    });
    await check('M locks the pointer for mouse look, and its release by the browser pauses the store', async () => {
      const locking = await browser.newContext({ viewport: { width: 1280, height: 720 } });
      const looker = new Game(await locking.newPage());
      await looker.open('?scene=Store&store=working&ads=nofill');
      await looker.page.waitForTimeout(1000);
      await looker.page.keyboard.press('m');
      await looker.page.waitForTimeout(300);
      await looker.page.mouse.click(640, 300); // the browser grants the lock at a click
      await looker.page.waitForTimeout(300);
      assert.strictEqual(await looker.page.evaluate(() => document.pointerLockElement === Module.canvas), true);
      const pause = 'StorePauseCanvas/PausePanel';
      assert.strictEqual((await looker.send({ cmd: 'find', path: pause })).activeInHierarchy, false);
      await looker.page.evaluate(() => document.exitPointerLock()); // as the browser's Escape does
      await looker.page.waitForTimeout(200);
      await looker.step(5);
      assert.strictEqual((await looker.send({ cmd: 'find', path: pause })).activeInHierarchy, true);
      await locking.close();
    });
    await check('high quality draws in the browser too', async () => {
      await game.open('?drive=1&quality=high');
      await game.send({ cmd: 'load', scene: 'Store' });
      await game.step(3);
      await game.send({ cmd: 'aim', path: shelfPath, distance: 2.5 });
      await game.step(2);
      const errors = log.filter(line => /\[error\]|GL_INVALID|do not link|does not compile/.test(line));
      assert.deepStrictEqual(errors, []);
      await game.shot('web-high.png');
    });
  } finally {
    if (failures) console.log(log.slice(-40).join('\n'));
    await browser.close();
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
})().catch(error => { console.log('FAIL ' + error.stack); console.log('0 passed, 1 failed'); process.exit(1); });
