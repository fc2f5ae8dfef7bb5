// The printer application's web interface in the system's Chromium, as an administrator on
// this machine uses it: every page of the system and of a printer opens; a printer is added
// through the form (a network printer: a socket listener of the test's own on a loopback
// address); a test page sent to the paused printer is cancelled from the jobs page, and the
// next one, once printing resumes, arrives whole in the printer's language. Every form carries PAPPL's session
// token and a form posted without it changes nothing. Screenshots go to the artefacts
// directory.
//
// node printer_app_e2e.cjs APP QD5293 DRIVER_DIR ARTEFACT_DIR   (NODE_PATH: playwright-core)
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
const net = require('net');
const os = require('os');
const path = require('path');

const [appPath, tool, driverDirectory, artefacts] = process.argv.slice(2).map((p) => path.resolve(p));
const browserPath = process.env.QD5293_CHROMIUM || '/usr/bin/chromium';
const printerName = 'office';
// A loopback address of this test's own, so that port 9100 (the socket devices' port, which
// the form cannot change) is free.
const deviceHost = '127.83.52.93';

function check(condition, message) {
  if (!condition) throw new Error(message);
}

async function waitFor(what, predicate, timeoutMs = 30000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const value = await predicate();
    if (value) return value;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error('timed out waiting for ' + what);
}

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

// The printer: takes connections on port 9100 and keeps each one's bytes.
function startDevice() {
  const device = {jobs: [], sockets: []};
  device.server = net.createServer((socket) => {
    const job = {chunks: [], ended: false};
    device.jobs.push(job);
    device.sockets.push(socket);
    socket.on('data', (chunk) => job.chunks.push(chunk));
    socket.on('end', () => { job.ended = true; socket.end(); });
    socket.on('error', () => { job.ended = true; });
  });
  return new Promise((resolve, reject) => {
    device.server.on('error', reject);
    device.server.listen(9100, deviceHost, () => resolve(device));
  });
}

function post(url, body, cookie) {
  return new Promise((resolve, reject) => {
    const request = http.request(url, {method: 'POST', headers: {
      'Content-Type': 'application/x-www-form-urlencoded', Cookie: cookie || ''}}, (response) => {
      let text = '';
      response.on('data', (d) => { text += d; });
      response.on('end', () => resolve({status: response.statusCode, text}));
    });
    request.on('error', reject);
    request.end(body);
  });
}

async function main() {
  fs.rmSync(artefacts, {recursive: true, force: true});
  fs.mkdirSync(artefacts, {recursive: true});
  const home = fs.mkdtempSync(path.join(os.tmpdir(), 'qdapp-e2e.'));
  const app = path.join(home, 'qd5293-printer-app-e2e-' + process.pid);
  fs.symlinkSync(appPath, app);
  // Under LeakSanitizer: what PAPPL itself leaks is not ours to report.
  const lsan = [process.env.LSAN_OPTIONS, 'suppressions=' + path.join(__dirname, '..', 'lsan.supp'),
    'fast_unwind_on_malloc=0'].filter(Boolean).join(':');
  const env = Object.assign({}, process.env, {TMPDIR: home, HOME: home, QD5293_DRIVER_DIR: driverDirectory,
    LSAN_OPTIONS: lsan});
  delete env.QD5293_HOME;
  const port = await freePort();
  const base = 'http://127.0.0.1:' + port;
  const device = await startDevice();
  const server = spawn(app, ['server', '-o', 'state-directory=' + path.join(home, 'state'),
    '-o', 'server-port=' + port, '-o', 'log-file=' + path.join(home, 'server.log'),
    '-o', 'log-level=debug'],
  {env, stdio: ['ignore', 'ignore', 'pipe']});
  let serverErrors = '';
  server.stderr.on('data', (d) => { serverErrors += d; });
  let browser = null;
  let shot = 0;
  try {
    await waitFor('the server', () => new Promise((resolve) => {
      if (server.exitCode !== null) throw new Error('the server ended: ' + serverErrors);
      const socket = net.connect(port, '127.0.0.1', () => { socket.destroy(); resolve(true); });
      socket.on('error', () => resolve(false));
    }));
    browser = await chromium.launch({
      executablePath: browserPath,
      headless: true,
      args: process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [],
    });
    const page = await browser.newPage({viewport: {width: 1100, height: 900}});
    const failures = [];
    page.on('pageerror', (error) => failures.push(String(error)));

    async function open(url, name) {
      const response = await page.goto(base + url);
      check(response && response.status() === 200, url + ': HTTP ' + (response && response.status()));
      check(!/Invalid form submission|Not Found/.test(await page.content()), url + ' shows an error');
      // Every form that changes something carries the session token.
      const forms = await page.$$eval('form[method="POST"], form[method="post"]', (all) =>
        all.map((f) => ({action: f.getAttribute('action'), token: !!f.querySelector('input[name="session"]')})));
      for (const form of forms) check(form.token, url + ': the form for ' + form.action + ' has no session token');
      await screenshot(name);
    }
    async function screenshot(name) {
      shot += 1;
      await page.screenshot({path: path.join(artefacts, String(shot).padStart(2, '0') + '-' + name + '.png'), fullPage: true});
    }

    for (const [url, name] of [['/', 'system-status'], ['/config', 'system-config'], ['/network', 'network'],
      ['/security', 'security'], ['/logs', 'logs'], ['/addprinter', 'add-printer']]) {
      await open(url, name);
    }

    // Add the printer through the form.
    await page.fill('input[name="printer_name"]', printerName);
    await page.selectOption('select[name="device_uri"]', 'socket');
    await page.fill('input[name="hostname"]', deviceHost);
    await page.selectOption('select[name="driver_name"]', 'qd5293');
    await screenshot('add-printer-filled');
    await Promise.all([page.waitForNavigation(), page.click('input[type="submit"][value="Add Printer"]')]);
    const printerPage = '/' + printerName + '/';
    await waitFor('the new printer', async () => (await page.content()).includes('QD5293 Colour Page Printer'));
    const listed = execFileSync(app, ['printers'], {env}).toString().split(/\s+/);
    check(listed.includes(printerName), 'the printer is not listed: ' + listed);

    for (const [url, name] of [[printerPage, 'printer-status'], [printerPage + 'config', 'printer-config'],
      [printerPage + 'media', 'media'], [printerPage + 'printing', 'printing-defaults'],
      [printerPage + 'supplies', 'supplies'], [printerPage + 'jobs', 'jobs'], [printerPage + 'delete', 'delete-printer']]) {
      await open(url, name);
    }
    const supplies = await page.goto(base + printerPage + 'supplies').then(() => page.content());
    check(/Cyan Toner/.test(supplies) && /Black Toner/.test(supplies), 'the supplies page lists no toners');

    // A form posted without the session token changes nothing.
    const refused = await post(base + printerPage, 'action=pause-printer');
    check(/Invalid form submission/.test(refused.text), 'a form without its token was taken');
    await page.goto(base + printerPage);
    check(/Idle/.test(await page.content()), 'the printer is not idle after a refused form');

    // A test page on the paused printer waits: cancelled from the jobs page.
    async function press(button) {
      await Promise.all([page.waitForNavigation(), page.click('input[type="submit"][value="' + button + '"]')]);
    }
    await page.goto(base + printerPage);
    await press('Pause Printing');
    await press('Print Test Page');
    await screenshot('test-page-sent-paused');
    await page.goto(base + printerPage + 'jobs');
    check((await page.content()).includes('Test Page'), 'the test page job is not listed');
    await screenshot('jobs-pending');
    await Promise.all([page.waitForNavigation(), page.locator('input[type="submit"][value="Cancel Job"]').first().click()]);
    await waitFor('the cancelled job', async () => {
      await page.goto(base + printerPage + 'jobs');
      return !(await page.content()).includes('Cancel Job');
    });
    await screenshot('jobs-cancelled');
    const jobs = execFileSync(app, ['jobs', '-d', printerName], {env}).toString();
    check(/^1\s+canceled/m.test(jobs), 'the job is not cancelled: ' + jobs);

    // Resumed, the next test page reaches the printer whole (status checks connect too, but
    // send nothing).
    await page.goto(base + printerPage);
    await press('Resume Printing');
    await press('Print Test Page');
    const printed = () => device.jobs.find((job) => job.ended && job.chunks.length > 0);
    await waitFor('the test page at the printer', printed, 60000);
    const data = Buffer.concat(printed().chunks);
    const prn = path.join(home, 'test-page.prn');
    fs.writeFileSync(prn, data);
    const report = JSON.parse(execFileSync(tool, ['decode', '--json', '--image-only', '-o', path.join(home, 'pages'), prn]).toString());
    check(report.complete && report.error === null && report.jobs.length === 1 && report.jobs[0].pages === 2,
      'the test page does not decode as two pages: ' + JSON.stringify(report.jobs) + ' ' + report.error);
    await page.goto(base + printerPage);
    await screenshot('printer-after-test-page');
    check(failures.length === 0, 'page errors: ' + failures.join('; '));
    console.log('printer application web interface: ' + shot + ' screenshots in ' + artefacts);
  } catch (error) {
    const log = path.join(home, 'server.log');
    if (fs.existsSync(log)) {
      const lines = fs.readFileSync(log, 'utf8').split('\n').filter((l) => /\[(Printer|Device)|^E/.test(l));
      console.error(lines.slice(-40).join('\n'));
    }
    throw error;
  } finally {
    if (browser) await browser.close();
    server.kill('SIGTERM');
    await new Promise((resolve) => {
      const timer = setTimeout(() => { server.kill('SIGKILL'); resolve(); }, 20000);
      server.on('exit', () => { clearTimeout(timer); resolve(); });
      if (server.exitCode !== null) { clearTimeout(timer); resolve(); }
    });
    for (const socket of device.sockets) socket.destroy();
    device.server.close();
    fs.rmSync(home, {recursive: true, force: true});
  }
}

main().catch((error) => {
  console.error('FAIL: ' + (error && error.stack || error));
  process.exit(1);
});
