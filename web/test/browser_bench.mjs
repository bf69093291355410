// The page restoring one big log in headless Chromium: the time from Run to
// the results, and how far the tab's memory grows meanwhile. A benchmark, not
// a test: it prints figures (and fails only when the restore gives wrong files).
//   node web/test/browser_bench.mjs SITE-DIR LOG EXPECTED-SHA256 [RUNS]
// Prints "seconds S" and "growth-mib M" lines (medians over the runs) for bench/web.sh.
import fs from 'node:fs';
import path from 'node:path';
import { collect, launch, readSums, serve, sha256, startRun, waitForEnd } from './browser_harness.mjs';

const [site, log, sums, runsText] = process.argv.slice(2);
const runs = Number(runsText || 3);

// Resident memory, in KiB, of the browser's renderer processes (the tab, and
// its worker, which runs inside the tab's process).
function rendererKib(browserPid) {
  let total = 0;
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const cmdline = fs.readFileSync(`/proc/${entry}/cmdline`, 'latin1');
      if (!cmdline.includes('--type=renderer')) continue;
      if (!descendsFrom(Number(entry), browserPid)) continue;
      const rss = /VmRSS:\s+(\d+)/.exec(fs.readFileSync(`/proc/${entry}/status`, 'latin1'));
      if (rss) total += Number(rss[1]);
    } catch {
      // the process ended between the listing and the read
    }
  }
  return total;
}

function descendsFrom(pid, ancestor) {
  for (let step = 0; pid > 1 && step < 16; step++) {
    if (pid === ancestor) return true;
    const stat = fs.readFileSync(`/proc/${pid}/stat`, 'latin1');
    pid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
  }
  return pid === ancestor;
}

// The tab's memory once it has stopped changing: within 1 MiB for half a
// second (10 s at most). Having chosen a file, the page goes on growing for a
// tenth of a second or so (by some 30 MiB in headless Chromium, the same for a
// small file as for a big one); that is not the run's.
async function settledKib(browserPid) {
  let anchor = rendererKib(browserPid);
  for (let still = 0, step = 0; still < 10 && step < 200; step++) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    const now = rendererKib(browserPid);
    if (Math.abs(now - anchor) <= 1024) {
      still++;
    } else {
      anchor = now;
      still = 0;
    }
  }
  return rendererKib(browserPid);
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const expected = readSums(sums);
const server = await serve(path.resolve(site));
const seconds = [];
const growth = [];
let wrong = 0;
try {
  for (let run = 0; run < runs; run++) {
    // A browser of its own for each run: a tab that grew once keeps its size.
    const browser = await launch();
    const browserPid = browser.process().pid;
    // The page is loaded, has the file and is idle when Run is pressed: its
    // memory then is the base.
    let started = 0n;
    let base = 0;
    const page = await startRun(browser, server.url, [path.resolve(log)], {}, async () => {
      base = await settledKib(browserPid);
      started = process.hrtime.bigint();
    });
    let peak = base;
    const sampler = setInterval(() => { peak = Math.max(peak, rendererKib(browserPid)); }, 50);
    await waitForEnd(page, 30 * 60 * 1000, 'mutation');
    const ended = process.hrtime.bigint();
    clearInterval(sampler);
    peak = Math.max(peak, rendererKib(browserPid));
    const shown = await collect(page);
    await browser.close();
    for (const [name, hash] of expected) {
      const file = shown.files.find((f) => f.name === name);
      if (!file || sha256(file.data) !== hash) {
        wrong++;
        console.error(`browser_bench: ${name} ${file ? 'differs' : 'not offered'}`);
      }
    }
    seconds.push(Number(ended - started) / 1e9);
    growth.push((peak - base) / 1024);
    console.error(`run ${run + 1}: ${seconds.at(-1).toFixed(3)} s, tab ${(base / 1024).toFixed(1)} MiB ` +
      `-> peak ${(peak / 1024).toFixed(1)} MiB`);
  }
} finally {
  server.stop();
}
console.log(`seconds ${median(seconds).toFixed(3)}`);
console.log(`growth-mib ${median(growth).toFixed(1)}`);
process.exitCode = wrong ? 1 : 0;
