// What the browser test and the browser benchmark share: the site served from
// 127.0.0.1, headless Chromium, and one run of the page on named host files
// as a person would do it (files chosen in the input, settings typed in, Run
// pressed), with the files it offers read back through their blob: links.
import { spawn } from 'node:child_process';
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

export const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';

// python3 -m http.server on a port the system picks; resolves once it listens.
export function serve(dir) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '-d', dir, '0'],
      { stdio: ['ignore', 'pipe', 'pipe'] });
    let said = '';
    const onData = (chunk) => {
      said += chunk;
      const match = /port (\d+)/.exec(said);
      if (match) {
        server.stdout.off('data', onData);
        resolve({ url: `http://127.0.0.1:${match[1]}/`, stop: () => server.kill() });
      }
    };
    server.stdout.on('data', onData);
    server.stderr.on('data', () => {});   // the request log
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`http.server ended (${code}): ${said}`)));
  });
}

export function launch() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
  });
}

export function sha256(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

// "HASH  NAME" lines as sha256sum writes them.
export function readSums(file) {
  const sums = new Map();
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    const match = /^([0-9a-f]{64}) [ *](.+)$/.exec(line);
    if (match) sums.set(match[2], match[1]);
  }
  return sums;
}

// Opens the page, fills the settings, chooses the files and presses Run
// (calling beforeRun, if given, right before, and waiting for it when it is
// async). Returns the page once the run is under way.
export async function startRun(browser, url, files, env = {}, beforeRun = () => {}) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => console.log(`  page error: ${error.message}`));
  await page.goto(url, { waitUntil: 'load' });
  for (const [key, value] of Object.entries(env)) {
    await page.$eval(`#set-${key}`, (field, text) => { field.value = text; }, value);
  }
  const input = await page.$('#file-input');
  await input.uploadFile(...files);
  await page.waitForFunction((count) => document.querySelectorAll('#chosen-files li').length === count,
    {}, files.length);
  if (url.startsWith('file:')) {
    await page.waitForFunction(() => typeof createZuvIsh === 'function', { timeout: 60000 });
  }
  // Every size the progress bar is given: a report of the module shows as a max other than 1.
  await page.evaluate(() => {
    window.progressSizes = [];
    const bar = document.getElementById('progress');
    new MutationObserver(() => window.progressSizes.push(bar.max))
      .observe(bar, { attributes: true, attributeFilter: ['max'] });
  });
  await beforeRun();
  await page.click('#run-button');
  return page;
}

// `polling` as puppeteer's waitForFunction takes it: every 100 ms by default,
// 'mutation' to see the end as soon as the page shows it (for timing).
export function waitForEnd(page, timeout = 120000, polling = 100) {
  return page.waitForFunction(() => {
    const status = document.getElementById('status');
    return document.getElementById('cancel-button').disabled &&
      (status.classList.contains('ok') || status.classList.contains('bad'));
  }, { timeout, polling });
}

// What the page shows after a run: each offered file read back through its
// link, the ZIP, the work log and the status line.
export async function collect(page) {
  const offered = await page.$$eval('#outputs a', (links) => links.length);
  if (offered > 0) {
    await page.waitForFunction(() => document.getElementById('zip-link').hasAttribute('href') ||
      !document.getElementById('zip-line').hidden, { timeout: 60000 });
  }
  const shown = await page.evaluate(async () => {
    const base64 = async (href) => {
      const bytes = new Uint8Array(await (await fetch(href)).arrayBuffer());
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      }
      return btoa(text);
    };
    const files = [];
    for (const link of document.querySelectorAll('#outputs a')) {
      files.push({ name: link.textContent, download: link.getAttribute('download'),
        href: link.href, data: await base64(link.href) });
    }
    const zip = document.getElementById('zip-link');
    const log = document.getElementById('work-log');
    const last = log.lastElementChild;
    return {
      files,
      zip: zip.hasAttribute('href') ? await base64(zip.href) : null,
      log: log.textContent,
      lastLine: log.textContent.replace(/\n+$/, '').split('\n').pop(),
      lastLineKind: last ? last.className : '',
      lastLineInView: log.scrollTop + log.clientHeight >= log.scrollHeight - 2,
      status: document.getElementById('status').textContent,
      statusKind: document.getElementById('status').className,
      progressSizes: window.progressSizes || [],
    };
  });
  for (const file of shown.files) file.data = Buffer.from(file.data, 'base64');
  if (shown.zip) shown.zip = Buffer.from(shown.zip, 'base64');
  return shown;
}

export async function runPage(browser, url, files, env = {}) {
  const page = await startRun(browser, url, files, env);
  await waitForEnd(page);
  const shown = await collect(page);
  await page.close();
  return shown;
}

export function writeFiles(dir, files) {
  fs.mkdirSync(dir, { recursive: true });
  return files.map((file) => {
    const target = path.join(dir, file.name);
    fs.writeFileSync(target, file.data);
    return target;
  });
}
