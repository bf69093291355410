// The module as the page's worker calls it, under node: the sample log
// restores its three files byte for byte through zuvRun, the work log comes
// back, progress is reported for a big input read from the file system in
// pieces, and a posting made by one run restores in another.
//   node hosts/web/module_test.js MODULE.js SAMPLES-DIR
'use strict';
const assert = require('assert');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');

const [modulePath, samples] = process.argv.slice(2).map((p) => path.resolve(p));
const createZuvIsh = require(modulePath);
const wasm = fs.readFileSync(modulePath.replace(/\.js$/, '.wasm'));
const decoder = new TextDecoder('shift_jis');

async function fresh(extra) {
  return createZuvIsh(Object.assign({ wasmBinary: wasm, print() {}, printErr() {} }, extra || {}));
}

function expectedSums() {
  const sums = {};
  for (const line of fs.readFileSync(path.join(samples, 'expected.sha256'), 'utf8').split('\n')) {
    const [sum, name] = line.trim().split(/\s+/);
    if (name) sums[name] = sum;
  }
  return sums;
}

function sha256(bytes) {
  return crypto.createHash('sha256').update(bytes).digest('hex');
}

const tests = {
  async sampleRestores() {
    const module = await fresh();
    const data = fs.readFileSync(path.join(samples, 'CONF-LOG.TXT'));
    const result = module.zuvRun({ inputs: [{ name: 'CONF-LOG.TXT', data }], env: {} });
    assert.strictEqual(result.status, 0);
    const sums = expectedSums();
    assert.deepStrictEqual(result.outputs.map((o) => o.utf8Name), Object.keys(sums).sort());
    for (const output of result.outputs) {
      assert.strictEqual(sha256(output.data), sums[output.utf8Name], output.utf8Name);
      assert.strictEqual(decoder.decode(output.name), output.utf8Name);
    }
    const log = decoder.decode(result.log).trimEnd().split('\r\n');
    assert.match(log[log.length - 1], /はエラーを検知せず\(たぶん正常に\)終了しました\.$/);
  },

  async bigInputFromTheFileSystemReportsProgress() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zuv-module-'));
    const file = path.join(dir, 'BIG.LOG');
    const filler = Buffer.from('> a quoted line of a conference log, nothing to restore\r\n'.repeat(20000));
    const fd = fs.openSync(file, 'w');
    fs.writeSync(fd, filler);
    fs.writeSync(fd, fs.readFileSync(path.join(samples, 'CONF-LOG.TXT')));
    fs.writeSync(fd, filler);
    fs.closeSync(fd);
    const total = fs.statSync(file).size;
    const seen = [];
    const module = await fresh({ onProgress: (done, all) => seen.push([done, all]) });
    const result = module.zuvRun({ inputs: [{ name: 'BIG.LOG', path: file }], env: {} });
    fs.rmSync(dir, { recursive: true });
    assert.strictEqual(result.status, 0);
    assert.strictEqual(result.outputs.length, 3);
    // The log's own reports (the scan's, then ISH.COM's); smaller files
    // the run reads may report too.
    const ofTheLog = seen.filter(([, all]) => all === total);
    assert.ok(ofTheLog.length >= 4, 'progress reports: ' + JSON.stringify(seen));
    for (const [done, all] of ofTheLog) assert.ok(done > 0 && done <= all);
    assert.ok(ofTheLog.filter(([done]) => done === total).length >= 2, 'a report at the end of each reading');
  },

  async twoHostFilesOfNamesAlikeInLength() {
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zuv-module-'));
    fs.copyFileSync(path.join(samples, 'CONF-LOG.TXT'), path.join(dir, 'A.LOG'));
    fs.writeFileSync(path.join(dir, 'B.LOG'), 'an ordinary file, not packed in a restoring run\r\n');
    const module = await fresh();
    const result = module.zuvRun({
      inputs: ['A.LOG', 'B.LOG'].map((name) => ({ name, path: path.join(dir, name) })), env: {} });
    fs.rmSync(dir, { recursive: true });
    assert.strictEqual(result.status, 0);
    assert.deepStrictEqual(result.outputs.map((o) => o.utf8Name), Object.keys(expectedSums()).sort());
  },

  async postingOfAJapaneseNameRestores() {
    const name = '日本語のメモ.TXT';
    const text = new TextEncoder().encode('a line\r\nanother line\r\n');
    const binary = Uint8Array.from({ length: 3000 }, (_, i) => (i * 31) % 256);
    const poster = await fresh();
    const posted = poster.zuvRun({
      inputs: [{ name, data: text }, { name: 'DATA.BIN', data: binary }],
      env: { MAXLINES: '100' },
    });
    assert.strictEqual(posted.status, 0);
    const postings = posted.outputs.filter((o) => /\.I(SH|\d\d)$/.test(o.utf8Name));
    assert.ok(postings.length >= 1, 'postings: ' + posted.outputs.map((o) => o.utf8Name));
    const reader = await fresh();
    const restored = reader.zuvRun({
      inputs: postings.map((o) => ({ name: o.utf8Name, data: o.data.slice() })),
      env: {},
    });
    assert.strictEqual(restored.status, 0);
    const byName = Object.fromEntries(restored.outputs.map((o) => [o.utf8Name, o.data]));
    assert.deepStrictEqual(Buffer.from(byName[name]), Buffer.from(text));
    assert.deepStrictEqual(Buffer.from(byName['DATA.BIN']), Buffer.from(binary));
  },

  async aNameWithoutACodePage932FormIsRefused() {
    const module = await fresh();
    assert.throws(() => module.zuvRun({ inputs: [{ name: 'emoji😀.txt', data: new Uint8Array(1) }] }),
                  /emoji/);
  },
};

(async () => {
  let failed = 0;
  for (const [name, test] of Object.entries(tests)) {
    try {
      await test();
      console.log('ok   ' + name);
    } catch (error) {
      failed += 1;
      console.log('FAIL ' + name + '\n' + (error && error.stack || error));
    }
  }
  console.log(Object.keys(tests).length - failed + ' passed, ' + failed + ' failed');
  process.exitCode = failed ? 1 : 0;
})();
