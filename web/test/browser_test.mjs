// The page in headless Chromium, used as a person would: files chosen in the
// file input, Run pressed, the offered files read back through their links.
//   node web/test/browser_test.mjs SITE-DIR
// Exits non-zero on any failure; the last line is "N passed, N failed".
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { unzipSync } from 'fflate';
import { collect, launch, readSums, runPage, serve, sha256, startRun, waitForEnd,
  writeFiles } from './browser_harness.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const samples = path.resolve(here, '../../samples');
const site = path.resolve(process.argv[2] || path.resolve(here, '../../build-web/site'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'zuv-web-test-'));

let passed = 0;
let failed = 0;
function check(what, ok, detail = '') {
  if (ok) {
    passed++;
    console.log(`ok - ${what}`);
  } else {
    failed++;
    console.log(`FAIL - ${what}${detail ? `: ${detail}` : ''}`);
  }
}

const sameNames = (shown, names) =>
  JSON.stringify(shown.files.map((f) => f.name).sort()) === JSON.stringify([...names].sort());
const listNames = (shown) => shown.files.map((f) => f.name).join(', ') || '(none)';
const CLEAN_END = 'はエラーを検知せず';

// The log ends in the clean closing line, shown as such, and the status agrees.
function checkClean(what, shown) {
  check(`${what}: the work log's last line says no error`,
    shown.lastLine.includes(CLEAN_END) && shown.lastLineKind === 'closing ok' && shown.statusKind === 'ok',
    `last line "${shown.lastLine}", status "${shown.status}"`);
  check(`${what}: the log is scrolled to its last line`, shown.lastLineInView);
}

// Every offered file and every ZIP entry holds the bytes given for its name.
function checkBytes(what, shown, wanted) {
  for (const [name, hash] of wanted) {
    const file = shown.files.find((f) => f.name === name);
    check(`${what}: ${name} byte for byte`, file && sha256(file.data) === hash,
      file ? `sha256 ${sha256(file.data)}` : `not offered (offered: ${listNames(shown)})`);
    check(`${what}: ${name} offered as <a download="${name}">`, file && file.download === name,
      file ? `download="${file.download}"` : 'not offered');
  }
  if (!shown.zip) {
    check(`${what}: the ZIP is offered`, false);
    return;
  }
  const entries = unzipSync(new Uint8Array(shown.zip));
  const zipped = new Map(Object.entries(entries).map(([name, data]) => [name, sha256(data)]));
  check(`${what}: the ZIP holds the same files`,
    zipped.size === wanted.size && [...wanted].every(([name, hash]) => zipped.get(name) === hash),
    `ZIP entries: ${[...zipped.keys()].join(', ')}`);
}

const expected = readSums(path.join(samples, 'expected.sha256'));
const sample = path.join(samples, 'CONF-LOG.TXT');

async function sampleRestores(browser, url, how) {
  const shown = await runPage(browser, url, [sample]);
  check(`sample log ${how}: the three restored files are offered, nothing else`,
    sameNames(shown, expected.keys()), listNames(shown));
  checkBytes(`sample log ${how}`, shown, expected);
  checkClean(`sample log ${how}`, shown);
  check(`sample log ${how}: the progress bar showed the module's reports`,
    shown.progressSizes.some((size) => size > 1), `sizes ${shown.progressSizes.join(' ')}`);
}

async function utf8LogRestores(browser, url) {
  const log = path.join(work, 'utf8', 'CONF-UTF8.TXT');
  fs.mkdirSync(path.dirname(log), { recursive: true });
  fs.writeFileSync(log, execFileSync('iconv', ['-f', 'CP932', '-t', 'UTF-8', sample]));
  const shown = await runPage(browser, url, [log]);
  check('UTF-8 log: the three restored files are offered', sameNames(shown, expected.keys()), listNames(shown));
  checkBytes('UTF-8 log', shown, expected);
  checkClean('UTF-8 log', shown);
}

// A posting made in the page and restored in the page again.
async function postingRoundTrip(browser, url, what, inputs, postingNames) {
  const dir = path.join(work, what.replace(/\W+/g, '-'));
  const paths = writeFiles(path.join(dir, 'in'), inputs);
  const posted = await runPage(browser, url, paths);
  const names = posted.files.map((f) => f.name);
  check(`${what}: posting files are offered`,
    postingNames ? sameNames(posted, postingNames) : names.length > 0 && names.every((n) => /\.(ISH|I\d\d)$/.test(n)),
    listNames(posted));
  checkClean(`${what} (posting)`, posted);
  if (!posted.files.length) return;
  const postings = writeFiles(path.join(dir, 'posted'), posted.files);
  const restored = await runPage(browser, url, postings);
  const wanted = new Map(inputs.map((file) => [file.name.toUpperCase(), sha256(file.data)]));
  check(`${what}: the restore offers the posted files, nothing else`,
    sameNames(restored, wanted.keys()), listNames(restored));
  checkBytes(`${what} (restored)`, restored, wanted);
  checkClean(`${what} (restore)`, restored);
}

function bytesOf(size, seed) {
  const bytes = Buffer.alloc(size);
  let state = seed;
  for (let i = 0; i < size; i++) {
    state = (state * 1103515245 + 12345) >>> 0;
    bytes[i] = state >>> 24;
  }
  return bytes;
}

function sjisText(text) {
  return execFileSync('iconv', ['-f', 'UTF-8', '-t', 'CP932'], { input: text });
}

// The sample's lines up to its first ISH header, and the body of its last
// ISH text without the header line.
function withoutIsh() {
  const lines = fs.readFileSync(sample, 'latin1').split('\r\n');
  const headers = lines.map((line, i) => (line.startsWith('<<<') ? i : -1)).filter((i) => i >= 0);
  const talk = lines.slice(0, headers[0]).join('\r\n') + '\r\n';
  const last = headers[headers.length - 1];
  let end = last + 1;
  while (end < lines.length && lines[end] !== '') end++;
  const body = lines.slice(last + 1, end).join('\r\n') + '\r\n';
  return { talk: Buffer.from(talk, 'latin1'), body: Buffer.from(body, 'latin1') };
}

// An ISH body whose header line was lost still holds the copies of its
// header record: it is a text to restore, never a file to post.
async function headerlessBodyRestores(browser, url, body) {
  const [file] = writeFiles(path.join(work, 'headerless'), [{ name: 'HEADLESS.TXT', data: body }]);
  const shown = await runPage(browser, url, [file]);
  check('an ISH body without its header line restores its file, not a posting', sameNames(shown, ['MEMO.TXT']),
    listNames(shown));
  checkBytes('an ISH body without its header line', shown, new Map([['MEMO.TXT', expected.get('MEMO.TXT')]]));
  checkClean('an ISH body without its header line', shown);
}

async function cancelAndRunAgain(browser, url) {
  const page = await startRun(browser, url, [sample]);
  await page.click('#cancel-button');
  await waitForEnd(page);
  let shown = await collect(page);
  check('cancel: the run ends at once with nothing offered and the log says so',
    shown.files.length === 0 && shown.statusKind === 'bad' && shown.lastLine.includes('中止'),
    `offered ${listNames(shown)}, last line "${shown.lastLine}"`);
  await page.click('#run-button');
  await waitForEnd(page);
  shown = await collect(page);
  check('cancel: the next run in the same page restores the sample', sameNames(shown, expected.keys()),
    listNames(shown));
  await page.close();
}

// The settings fields reach the front end as its environment, phrases in
// code page 932: a line limit that splits the posting into volumes, a title
// prefix in Japanese and a closing phrase of one's own; the volumes restore.
async function settingsReachTheRun(browser, url) {
  const dir = path.join(work, 'settings');
  const data = bytesOf(20000, 11);
  const [input] = writeFiles(path.join(dir, 'in'), [{ name: 'PICTURE.DAT', data }]);
  const posted = await runPage(browser, url, [input],
    { MAXLINES: '60', PREFIX: '[ISH] 試験', ENDTAG: '/おわり' });
  const volumes = posted.files.filter((f) => /^PICTURE\.I\d\d$/.test(f.name));
  check('settings: MAXLINES=60 splits the posting into volumes',
    volumes.length >= 2 && volumes.length === posted.files.length, listNames(posted));
  const texts = volumes.map((f) => new TextDecoder('shift_jis').decode(f.data));
  check('settings: every volume has the Japanese title prefix and closing phrase',
    texts.length > 0 && texts.every((t) => t.includes('[ISH] 試験') && /\/おわり\r\n$/.test(t)),
    texts.length ? JSON.stringify(texts[0].slice(0, 80)) : 'no volume');
  checkClean('settings (posting)', posted);
  if (!volumes.length) return;
  const restored = await runPage(browser, url, writeFiles(path.join(dir, 'posted'), volumes));
  checkBytes('settings (volumes restored)', restored, new Map([['PICTURE.DAT', sha256(data)]]));
}

// Files dropped on the drop zone are taken as chosen ones.
async function dropZone(browser, url) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load' });
  const chosen = await page.evaluate(() => {
    const dropped = new DataTransfer();
    dropped.items.add(new File(['dropped text\r\n'], 'DROPPED.TXT'));
    dropped.items.add(new File(['二つ目\r\n'], '二つ目.TXT'));
    const zone = document.getElementById('drop-zone');
    zone.dispatchEvent(new DragEvent('dragover', { dataTransfer: dropped, bubbles: true, cancelable: true }));
    zone.dispatchEvent(new DragEvent('drop', { dataTransfer: dropped, bubbles: true, cancelable: true }));
    return [...document.querySelectorAll('#chosen-files li')].map((item) => item.firstChild.textContent);
  });
  check('drop zone: the dropped files are the chosen ones', JSON.stringify(chosen) === '["DROPPED.TXT","二つ目.TXT"]',
    JSON.stringify(chosen));
  await page.click('#run-button');
  await waitForEnd(page);
  const shown = await collect(page);
  check('drop zone: the dropped files make a posting', shown.files.length === 1 && shown.statusKind === 'ok',
    `offered ${listNames(shown)}, status "${shown.status}"`);
  await page.close();
}

async function nameWithoutCp932(browser, url) {
  const [file] = writeFiles(path.join(work, 'emoji'), [{ name: 'NOTE\u{1F600}.TXT', data: Buffer.from('x\r\n') }]);
  const shown = await runPage(browser, url, [file]);
  check('a name with no code page 932 form: nothing runs and the page says why',
    shown.files.length === 0 && shown.statusKind === 'bad' && shown.lastLineKind === 'closing bad' &&
      shown.log.includes('NOTE'),
    `last line "${shown.lastLine}"`);
}

// The module's reading of File objects (WORKERFS: a big read in calls of at
// most 4 MiB, the last one 64 KiB longer, that 64 KiB kept for the small reads
// that follow), straight through its FS in a worker: a table of reads around
// the calls' ends, the kept bytes' ends, the file's end and a second file,
// each compared with the bytes the File was made of.
async function workerFileReads(browser, url) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load' });
  const failures = await page.evaluate(async () => {
    function body() {
      const MiB = 1 << 20;
      function bytesOf(size, seed) {
        const bytes = new Uint8Array(size);
        let x = seed;
        for (let i = 0; i < size; i++) {
          x = (Math.imul(x, 1103515245) + 12345) >>> 0;
          bytes[i] = x >>> 24;
        }
        return bytes;
      }
      self.onmessage = async (event) => {
        const base = event.data;
        const module = await createZuvIsh({ locateFile: (name) => base + name, print() {}, printErr() {} });
        const FS = module.FS;
        const sources = { BIG: bytesOf(32 * MiB + 12345, 3), OTHER: bytesOf(5 * MiB, 5), SMALL: bytesOf(1000, 9) };
        FS.mkdir('/t');
        FS.mount(FS.filesystems.WORKERFS,
          { files: Object.keys(sources).map((name) => new File([sources[name]], name)) }, '/t');
        const streams = {};
        for (const name of Object.keys(sources)) streams[name] = FS.open('/t/' + name, 'r');
        const big = sources.BIG.length;
        const cases = [
          ['SMALL', 0, 1000], ['SMALL', 10, 64 * 1024], ['SMALL', 999, 1],
          ['BIG', 0, 4 * MiB - 1], ['BIG', 4 * MiB - 1, 1024], ['BIG', 4 * MiB, 4 * MiB],
          ['BIG', 16 * MiB - 100, 4 * MiB], ['BIG', 16 * MiB - 200, 1000], ['BIG', 20 * MiB - 10, 100],
          ['OTHER', 0, 4 * MiB], ['BIG', 100, 1000], ['BIG', 16 * MiB, 64 * 1024], ['OTHER', 4 * MiB, 2 * MiB],
          ['BIG', big - 10, 4 * MiB], ['BIG', big, 4 * MiB], ['BIG', 5, 0], ['BIG', 1, 20 * MiB],
          ['BIG', 32 * MiB - 1, 1024], ['BIG', 3 * MiB, 16 * MiB], ['BIG', 3 * MiB, 16 * MiB + 64 * 1024 + 1],
          ['BIG', 0, 4 * MiB], ['BIG', 16 * MiB + 64 * 1024 - 100, 1000], ['BIG', 16 * MiB + 64 * 1024 - 50, 4 * MiB],
          // A read of three calls, then small ones in, at the end of and just
          // past the 64 KiB kept after it.
          ['BIG', 7, 10 * MiB + 5], ['BIG', 10 * MiB + 12, 64 * 1024 - 1], ['BIG', 10 * MiB + 12 + 64 * 1024 - 10, 10],
          ['BIG', 10 * MiB + 12 + 64 * 1024 - 10, 11], ['BIG', 10 * MiB + 12 + 64 * 1024, 5],
          // Kept bytes belong to their file: the same place in another one.
          ['OTHER', 0, 4 * MiB], ['BIG', 4 * MiB + 10, 1000], ['OTHER', 4 * MiB + 10, 1000],
          // Big reads that meet the file's end, and small ones near it after.
          ['BIG', big - 5 * MiB, 6 * MiB], ['BIG', big - 100, 50], ['BIG', big - 4 * MiB - 10, 4 * MiB], ['BIG', big - 10, 10],
          // A small read back inside what a big one just brought.
          ['OTHER', 0, 64 * 1024], ['OTHER', 100, 50], ['OTHER', 64 * 1024, 64 * 1024], ['OTHER', 128 * 1024 + 3, 7],
        ];
        const failures = [];
        for (const [name, position, length] of cases) {
          const source = sources[name];
          const wanted = source.subarray(Math.min(position, source.length), Math.min(position + length, source.length));
          const out = new Uint8Array(length);
          const got = FS.read(streams[name], out, 0, length, position);
          let same = got === wanted.length;
          for (let i = 0; same && i < got; i++) same = out[i] === wanted[i];
          if (!same) failures.push(`${name} at ${position}, ${length} bytes: got ${got}, wanted ${wanted.length}`);
        }
        self.postMessage(failures);
      };
    }
    const base = new URL('.', location.href).href;
    const source = `importScripts(${JSON.stringify(base + 'zuv-ish.js')});\n(${body.toString()})();`;
    const worker = new Worker(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
    return new Promise((resolve, reject) => {
      worker.onmessage = (event) => resolve(event.data);
      worker.onerror = (event) => reject(new Error(event.message));
      worker.postMessage(base);
    });
  });
  await page.close();
  check('reading Files through the module in pieces gives their bytes', failures.length === 0, failures.join('; '));
}

async function main() {
  for (const file of ['index.html', 'page.js', 'worker.js', 'worker-main.js', 'fflate.js', 'zuv-ish.js', 'zuv-ish.wasm']) {
    if (!fs.existsSync(path.join(site, file))) throw new Error(`${site}/${file} is missing: build the site first`);
  }
  const server = await serve(site);
  const browser = await launch();
  try {
    await workerFileReads(browser, server.url);
    await sampleRestores(browser, server.url, 'served');
    if (fs.existsSync(path.join(site, 'zuv-ish-single.js'))) {
      await sampleRestores(browser, pathToFileURL(path.join(site, 'index.html')).href, 'from the folder (file://)');
    } else {
      check('zuv-ish-single.js is in the site for file://', false);
    }
    await utf8LogRestores(browser, server.url);
    await postingRoundTrip(browser, server.url, 'posting of a Japanese-named file and a binary', [
      { name: 'メモ.TXT', data: sjisText('会議室のメモです.\r\n半角ｶﾅも入れます.\r\n') },
      { name: 'DATA.BIN', data: bytesOf(5000, 7) },
    ], ['メモ____.ISH']);  // a main name of more than letters and digits is filled with '_' to 8 bytes
    const { talk, body } = withoutIsh();
    await postingRoundTrip(browser, server.url, 'a log with no ISH text and a file with no ISH header', [
      { name: 'NOTES.LOG', data: talk },
      { name: 'PICTURE.BIN', data: bytesOf(3000, 11) },
    ]);
    await headerlessBodyRestores(browser, server.url, body);
    await settingsReachTheRun(browser, server.url);
    await cancelAndRunAgain(browser, server.url);
    await dropZone(browser, server.url);
    await nameWithoutCp932(browser, server.url);
  } finally {
    await browser.close();
    server.stop();
    fs.rmSync(work, { recursive: true, force: true });
  }
}

main().catch((error) => {
  check('the browser test ran to its end', false, error.stack || String(error));
}).finally(() => {
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed ? 1 : 0;
});
