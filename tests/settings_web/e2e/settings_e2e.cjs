// qd5293 settings driven in the system's Chromium, as a user would: the paper page's custom
// size typed in the dialog (inches and back), a colour setting registered, a stamp chosen and
// its angle moved with the keyboard, OK; then the printer's stored job settings are read back.
// Requests without the token are refused. Screenshots of every page go to the artefacts
// directory.
//
// node settings_e2e.cjs QD5293 DRIVER_DIR ARTEFACT_DIR   (NODE_PATH: playwright-core)
'use strict';

let chromium;
try {
  ({chromium} = require('playwright-core'));
} catch (error) {
  console.log('playwright-core is not installed (scripts/setup.sh installs it): skipped');
  process.exit(77);
}
const {spawn, execFileSync} = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const [tool, driverDirectory, artefacts] = process.argv.slice(2).map((p) => path.resolve(p));
const browserPath = process.env.QD5293_CHROMIUM || '/usr/bin/chromium';
const printer = 'Browser Test';

let currentPage = null;

function check(condition, message) {
  if (!condition) throw new Error(message);
}

// A driver directory of the test's own: the build's files, the registration files copies.
function driverCopy(home) {
  const copy = path.join(home, 'driver');
  fs.mkdirSync(copy);
  for (const name of fs.readdirSync(driverDirectory)) {
    const from = path.join(driverDirectory, name);
    if (name === 'QD5293stamp.dat' || name === 'QD5293color.dat') fs.copyFileSync(from, path.join(copy, name));
    else fs.symlinkSync(from, path.join(copy, name));
  }
  return copy;
}

function startSettings(env) {
  const child = spawn(tool, ['settings', '--printer', printer, '--no-browser'], {env, stdio: ['ignore', 'pipe', 'pipe']});
  let output = '';
  let errors = '';
  child.stderr.on('data', (data) => { errors += data; });
  const exited = new Promise((resolve) => child.on('exit', (code) => resolve({code, output, errors})));
  const address = new Promise((resolve, reject) => {
    child.stdout.on('data', (data) => {
      output += data;
      const found = output.match(/http:\/\/127\.0\.0\.1:\d+\/\?token=[0-9a-f]{64}/);
      if (found) resolve(found[0]);
    });
    exited.then(() => reject(new Error('qd5293 settings ended early: ' + errors)));
  });
  return {child, address, exited};
}

// A raw request, so that the Host header can be anything.
function get(url, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.get(url, {headers}, (response) => {
      response.resume();
      response.on('end', () => resolve(response.statusCode));
    });
    request.on('error', reject);
  });
}

async function checkRefusals(address) {
  const url = new URL(address);
  const base = url.origin;
  check(await get(base + '/') === 403, 'the page is served without the token');
  check(await get(base + '/api/state') === 403, 'the state is served without the token');
  check(await get(base + '/app.js') === 403, 'the page code is served without the token');
  check(await get(base + '/?token=' + '0'.repeat(64)) === 403, 'a wrong token is taken');
  check(await get(address, {Host: 'attacker.example:' + url.port}) === 403, 'a foreign Host header is taken');
  check(await get(address, {Origin: 'http://attacker.example'}) === 403, 'a foreign origin is taken');
  check(await get(address) === 200, 'the page is not served with the token');
}

const topmost = (page) => page.locator('.window.topmost');
const control = (page, id) => topmost(page).locator(`[data-id="${id}"]`);
const idle = (page) => page.evaluate(() => window.settingsIdle());

async function expectTopmost(page, templateId) {
  await page.waitForSelector(`.window.topmost[data-template-id="${templateId}"]`, {timeout: 5000});
}

async function text(page, id) {
  await idle(page);
  const element = control(page, id);
  return (await element.evaluate((e) => {
    const shown = e.querySelector('.field') || e;  // a combo box shows its field
    return shown.matches('input') ? shown.value : shown.textContent;
  })).trim();
}

async function click(page, id) {
  await control(page, id).click();
  await idle(page);
}

async function chooseItem(page, id, item) {
  await control(page, id).locator('.drop').click();
  await idle(page);
  await control(page, id).locator('.popup .item').filter(item).first().click();
  await idle(page);
}

async function typeInto(page, id, value) {
  // Selected as on the platform, whose edit controls know no Ctrl+A.
  await click(page, id);
  await page.keyboard.press('Home');
  await page.keyboard.press('Shift+End');
  await page.keyboard.type(value);
  await idle(page);
}

async function showPage(page, title) {
  await topmost(page).locator('.tab', {hasText: title}).click();
  await idle(page);
}

async function screenshot(page, name) {
  await idle(page);
  await page.screenshot({path: path.join(artefacts, name + '.png')});
}

async function run() {
  fs.mkdirSync(artefacts, {recursive: true});
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'qd5293-e2e-'));
  const env = {...process.env, QD5293_HOME: home};
  const browser = await chromium.launch({
    executablePath: browserPath,
    headless: true,
    args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
  });
  let settings = null;
  try {
    const driver = driverCopy(home);
    const colourBefore = fs.readFileSync(path.join(driver, 'QD5293color.dat'));
    execFileSync(tool, ['printer', 'add', printer, '--driver', driver], {env});
    settings = startSettings(env);
    const address = await settings.address;
    await checkRefusals(address);

    const page = await browser.newPage({viewport: {width: 900, height: 560}});
    currentPage = page;
    const problems = [];
    page.on('pageerror', (error) => problems.push(error.message));
    await page.goto(address);
    await expectTopmost(page, 0);
    await page.waitForSelector('.window.topmost [data-id="1002"]');
    await screenshot(page, '1-paper');

    // The custom size: typed in millimetres, shown in inches and back.
    await chooseItem(page, 1002, {hasText: /^Custom Size/});
    await expectTopmost(page, 4500);
    await typeInto(page, 4502, '250');
    // Tab goes on to the length, its text selected by the dialog manager.
    await page.keyboard.press('Tab');
    await page.keyboard.type('300');
    await idle(page);
    check(await text(page, 4507) === '300', 'the length field shows ' + await text(page, 4507));
    check(await text(page, 4502) === '250', 'the width field shows ' + await text(page, 4502));
    await click(page, 4513);
    check(await text(page, 4502) === '9.84', 'in inches the width is ' + await text(page, 4502));
    check(await text(page, 4507) === '11.81', 'in inches the length is ' + await text(page, 4507));
    await screenshot(page, '2-custom-size');
    await click(page, 4512);
    check(await text(page, 4502) === '250.0', 'back in millimetres the width is ' + await text(page, 4502));
    await page.keyboard.press('Enter');  // the dialog's default button, OK
    await idle(page);
    await expectTopmost(page, 0);
    check(/^Custom Size 250\.0x300\.0 mm/.test(await text(page, 1002)), 'the paper size is ' + await text(page, 1002));

    // A key the copies field refuses beeps; F1 shows the control's help topic.
    const beeps = Number(await page.getAttribute('body', 'data-beeps'));
    await typeInto(page, 1021, '012');
    check(await text(page, 1021) === '12', 'the copies field shows ' + await text(page, 1021));
    check(Number(await page.getAttribute('body', 'data-beeps')) === beeps + 1, 'the refused 0 did not beep');
    await page.keyboard.press('F1');
    await idle(page);
    check(await page.isVisible('#help') && (await page.textContent('#help-topic')).length > 0,
          'F1 showed no help topic');
    await screenshot(page, '2-paper-help');

    // The caption's help button: the control clicked next shows its help topic, unclicked.
    const topicBefore = await page.textContent('#help-topic');
    const duplexBefore = await control(page, 1017).getAttribute('aria-checked');
    await topmost(page).locator('.caption-help').click();
    await idle(page);
    check(await topmost(page).evaluate((e) => e.classList.contains('helpmode')), 'no help mode');
    await control(page, 1017).click();
    await idle(page);
    check(await page.textContent('#help-topic') !== topicBefore, 'the help button showed no new topic');
    check(await control(page, 1017).getAttribute('aria-checked') === duplexBefore,
          'the click in help mode changed the duplex box');
    check(!(await topmost(page).evaluate((e) => e.classList.contains('helpmode'))), 'help mode stayed');
    // Alt with a mnemonic: the label "Paper s&ource:" gives the focus to its list.
    await page.keyboard.press('Alt+o');
    await idle(page);
    check(await control(page, 1006).evaluate((e) => e.classList.contains('focused')),
          'Alt+O did not focus the paper source');
    // The summary list scrolls by whole items under the mouse wheel.
    await control(page, 1026).hover();
    await page.mouse.wheel(0, 200);
    await page.waitForFunction(() => {
      const list = document.querySelector('.window.topmost [data-id="1026"]');
      return list && Number(list.dataset.shownTop) > 0;
    }, null, {timeout: 5000});
    await screenshot(page, '2-paper-scrolled');

    // A colour setting registered under a name of its own.
    await showPage(page, 'Colour');
    await screenshot(page, '3-colour');
    await click(page, 1506);
    await click(page, 1526);
    await expectTopmost(page, 6000);
    await typeInto(page, 6004, 'Warm');
    await screenshot(page, '4-colour-registration');
    await click(page, 6005);
    await expectTopmost(page, 0);
    check(await text(page, 1508) === 'Warm', 'the custom colour chosen is ' + await text(page, 1508));
    // A second setting under the same name: the message box comes on top of the dialog.
    await chooseItem(page, 1508, {hasText: 'Not Registered'});
    await click(page, 1526);
    await expectTopmost(page, 6000);
    await typeInto(page, 6004, 'Warm');
    await click(page, 6005);
    await page.waitForSelector('.window.topmost[data-kind="messagebox"]', {timeout: 5000});
    await screenshot(page, '4-colour-registration-duplicate');
    await click(page, 1);
    await expectTopmost(page, 6000);
    await click(page, 6008);
    await expectTopmost(page, 0);
    await chooseItem(page, 1508, {hasText: /^Warm$/});

    // A stamp chosen from the list, its angle moved with the arrow keys.
    await showPage(page, 'Options');
    await screenshot(page, '5-options');
    await click(page, 2524);
    await expectTopmost(page, 2000);
    await click(page, 2002);
    await chooseItem(page, 2004, {hasText: 'URGENT'});
    check(await text(page, 2004) === 'URGENT', 'the stamp text is ' + await text(page, 2004));
    const angleBefore = Number(await text(page, 2024));
    await control(page, 2022).click();
    await idle(page);
    for (let i = 0; i < 3; ++i) await page.keyboard.press('ArrowLeft');
    await idle(page);
    const angle = Number(await text(page, 2024));
    check(angle === angleBefore - 15, `the angle went from ${angleBefore} to ${angle}`);
    await screenshot(page, '6-stamp');
    await click(page, 1);
    await expectTopmost(page, 0);

    await showPage(page, 'About');
    await screenshot(page, '7-about');
    check(problems.length === 0, 'the page reported errors: ' + problems.join('; '));

    await click(page, 1);
    await page.waitForSelector('body[data-ended="ok"]', {timeout: 5000});
    const result = await settings.exited;
    settings = null;
    check(result.code === 0, `qd5293 settings ended with ${result.code}: ${result.errors}`);

    const stored = JSON.parse(execFileSync(tool, ['devmode', 'defaults', '--printer', printer, '--json'], {env}));
    const fields = stored.record.fields;
    const expected = {
      PaperSize: 256, CustomPaperWidthMm: 2500, CustomPaperLengthMm: 3000, dmCopies: 12,
      ColorMode: 16, CustomColorMode: 6,
      Stamp: 1, 'StampData.Text': 'URGENT', 'StampData.Angle': angle,
    };
    for (const [name, value] of Object.entries(expected)) {
      check(fields[name] === value, `the stored ${name} is ${fields[name]}, not ${value}`);
    }
    const colourAfter = fs.readFileSync(path.join(driver, 'QD5293color.dat'));
    check(!colourAfter.equals(colourBefore) && colourAfter.includes(Buffer.from('Warm', 'utf16le')),
          'the colour registration file has no entry "Warm"');

    // Closing the page of a second run cancels it.
    settings = startSettings(env);
    const second = await browser.newPage();
    await second.goto(await settings.address);
    await second.waitForSelector('.window.topmost');
    await second.close({runBeforeUnload: true});
    const cancelled = await settings.exited;
    settings = null;
    check(cancelled.code === 3, `closing the page ended qd5293 settings with ${cancelled.code}`);
  } catch (error) {
    if (currentPage) {
      const status = await currentPage.locator('#status').textContent().catch(() => '');
      if (status) error.message += ' (the page says: ' + status + ')';
      await currentPage.screenshot({path: path.join(artefacts, 'failure.png')}).catch(() => {});
    }
    throw error;
  } finally {
    if (settings) settings.child.kill('SIGTERM');
    await browser.close();
    fs.rmSync(home, {recursive: true, force: true});
  }
}

run().then(() => {
  console.log('settings in the browser: all checks passed');
}, (error) => {
  console.error('settings in the browser: ' + error.message);
  process.exit(1);
});
