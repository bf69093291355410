// Runs the browser's module under node on host files, as zuv-ish would:
//   node hosts/web/zuv_run_cli.js MODULE.js [-e KEY=VALUE]... FILE...
// The work log and the files the run made land in the current directory;
// the exit status is the front end's. For the benchmark and a quick look.
'use strict';
const fs = require('fs');
const path = require('path');

async function main(argv) {
  const modulePath = path.resolve(argv[0]);
  const env = {};
  const inputs = [];
  for (let i = 1; i < argv.length; ++i) {
    if (argv[i] === '-e') {
      const [key, ...value] = argv[++i].split('=');
      env[key] = value.join('=');
    } else {
      inputs.push({ name: path.basename(argv[i]), path: argv[i] });
    }
  }
  const createZuvIsh = require(modulePath);
  const wasm = modulePath.replace(/\.js$/, '.wasm');
  const module = await createZuvIsh(fs.existsSync(wasm) ? { wasmBinary: fs.readFileSync(wasm) } : {});
  const result = module.zuvRun({ inputs, env });
  if (result.log.length > 0) fs.writeFileSync('ZUV-ISH.LOG', result.log);
  for (const output of result.outputs) {
    fs.mkdirSync(path.dirname(output.utf8Name), { recursive: true });
    fs.writeFileSync(output.utf8Name, output.data);
  }
  return result.status;
}

main(process.argv.slice(2)).then((status) => { process.exitCode = status; },
  (error) => { console.error(String(error && error.stack || error)); process.exitCode = 70; });
