// The page: files in, settings as the environment, one run in a worker, the
// files the run made and its work log out. Plain script, no framework.
(function () {
  'use strict';

  // Settings offered as form fields; other keys may be typed as KEY=VALUE lines.
  const SETTING_KEYS = ['ENCODE', 'MAXLINES', 'MULTIVOLIUM', 'MYTERM', 'HDRCUTARY',
    'STARTTAG', 'PREFIX', 'POSTFIX', 'ENDTAG', 'MAILTOTAG', 'MAILFROMTAG', 'INETTAG'];
  const OTHER_KEYS = ['DECODE', 'OSNAME', 'ESCSEQ', 'ISHMARKLINES', 'EXT', 'SUFFIX',
    'COMMANDLINES'].concat(SETTING_KEYS);
  // The work log's closing lines. A run that stopped ends with its stop report instead.
  const CLEAN_END = 'はエラーを検知せず';
  const ERROR_END = '*** エラー *** を検出しました';

  const $ = (id) => document.getElementById(id);
  const fileInput = $('file-input');
  const dropZone = $('drop-zone');
  const runButton = $('run-button');
  const cancelButton = $('cancel-button');
  const progress = $('progress');
  const status = $('status');
  const outputList = $('outputs');
  const zipLine = $('zip-line');
  const zipLink = $('zip-link');
  const logLink = $('log-link');
  const workLog = $('work-log');
  const zipLabel = zipLink.innerHTML;

  const sjis = new TextDecoder('shift_jis');
  let chosen = [];          // File objects, in the order given
  let worker = null;        // the worker of the run under way
  let objectUrls = [];      // blob: URLs of the last results, revoked on the next run

  // ---- choosing files ----

  function choose(files) {
    // A name given twice keeps the later file, as a drive holds one file a name.
    const byName = new Map();
    for (const file of files) byName.set(file.name, file);
    chosen = Array.from(byName.values());
    const list = $('chosen-files');
    list.textContent = '';
    for (const file of chosen) {
      const item = document.createElement('li');
      item.textContent = file.name;
      const size = document.createElement('span');
      size.className = 'size';
      size.textContent = formatSize(file.size);
      item.appendChild(size);
      list.appendChild(item);
    }
    runButton.disabled = chosen.length === 0 || worker !== null;
    if (!worker) {
      setStatus(chosen.length ? `${chosen.length} 個のファイル. 「実行」を押してください.` : 'ファイルを選んでください.',
        chosen.length ? 'Press run.' : 'Choose files.', '');
    }
  }

  fileInput.addEventListener('change', () => choose(fileInput.files));
  dropZone.addEventListener('dragover', (event) => {
    event.preventDefault();
    dropZone.classList.add('over');
  });
  dropZone.addEventListener('dragleave', () => dropZone.classList.remove('over'));
  dropZone.addEventListener('drop', (event) => {
    event.preventDefault();
    dropZone.classList.remove('over');
    choose(event.dataTransfer.files);
  });

  // ---- settings ----

  // The fields are read when Run is pressed; the form itself is never sent.
  $('settings-form').addEventListener('submit', (event) => event.preventDefault());

  // The environment of the run: every filled field, then the KEY=VALUE lines.
  function environment() {
    const env = {};
    for (const key of SETTING_KEYS) {
      const value = $('set-' + key).value;
      if (value.trim() !== '') env[key] = value;
    }
    for (const line of $('set-other').value.split(/\r?\n/)) {
      const match = /^\s*([A-Za-z]+)\s*=(.*)$/.exec(line);
      if (!match) continue;
      const key = match[1].toUpperCase();
      if (OTHER_KEYS.includes(key) && match[2] !== '') env[key] = match[2];
    }
    return env;
  }

  // ---- the run ----

  runButton.addEventListener('click', start);
  cancelButton.addEventListener('click', () => {
    if (!worker) return;
    stopWorker();
    appendLogLine('中止しました. 作成途中のファイルは捨てられました.', 'bad');
    setStatus('中止しました.', 'Cancelled: nothing was kept.', 'bad');
  });

  function start() {
    if (!chosen.length || worker) return;
    clearResults();
    progress.removeAttribute('value');   // indeterminate until the first report
    setStatus('実行中…', 'Running…', '');
    runButton.disabled = true;
    cancelButton.disabled = false;
    try {
      worker = startWorker();
    } catch (error) {
      finishWithFailure(String(error.message || error));
      return;
    }
    worker.onmessage = (event) => handleMessage(event.data);
    worker.onerror = (event) => {
      event.preventDefault();
      finishWithFailure(event.message || 'worker error');
    };
    worker.postMessage({ type: 'run', files: chosen, env: environment() });
  }

  function startWorker() {
    if (location.protocol !== 'file:') return new Worker('worker.js');
    // From a folder the browser starts no worker from a file and fetches no
    // .wasm: the module is the one with its .wasm inlined, loaded by a script
    // tag, and the worker is made of its source and ours.
    if (typeof createZuvIsh !== 'function') {
      throw new Error('zuv-ish-single.js (beside index.html) is missing or not loaded yet');
    }
    const source = 'var _scriptDir;\nvar createZuvIsh = ' + createZuvIsh.toString() + ';\n' +
      '(' + zuvWorkerMain.toString() + ')(self, createZuvIsh);\n';
    const url = URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
    const started = new Worker(url);
    URL.revokeObjectURL(url);
    return started;
  }

  function handleMessage(message) {
    if (message.type === 'progress') {
      if (message.total > 0) showProgress(message.done, message.total);
    } else if (message.type === 'done') {
      stopWorker();
      progress.max = 1;
      progress.value = 1;
      showResults(message);
    } else if (message.type === 'failed') {
      finishWithFailure(message.message);
    }
  }

  // Reports may come far faster than frames: only the latest is drawn.
  let pendingProgress = null;
  function showProgress(done, total) {
    const waiting = pendingProgress !== null;
    pendingProgress = { done, total };
    if (waiting) return;
    requestAnimationFrame(() => {
      if (!worker || !pendingProgress) return;
      const { done: now, total: all } = pendingProgress;
      pendingProgress = null;
      progress.max = all;
      progress.value = Math.min(now, all);
      setStatus(`実行中… ${Math.floor((100 * Math.min(now, all)) / all)} %`, 'Running…', '');
    });
  }

  function stopWorker() {
    pendingProgress = null;
    if (worker) worker.terminate();
    worker = null;
    cancelButton.disabled = true;
    runButton.disabled = chosen.length === 0;
    if (!progress.hasAttribute('value')) progress.value = 0;
  }

  function finishWithFailure(text) {
    stopWorker();
    appendLogLine('実行できませんでした: ' + text, 'bad');
    setStatus('実行できませんでした.', 'The run failed: ' + text, 'bad');
  }

  // ---- results ----

  function clearResults() {
    for (const url of objectUrls) URL.revokeObjectURL(url);
    objectUrls = [];
    outputList.textContent = '';
    workLog.textContent = '';
    zipLine.hidden = true;
    zipLink.removeAttribute('href');
    zipLink.innerHTML = zipLabel;
    logLink.hidden = true;
    logLink.removeAttribute('href');
  }

  function blobUrl(bytes, type) {
    const url = URL.createObjectURL(new Blob([bytes], { type: type || 'application/octet-stream' }));
    objectUrls.push(url);
    return url;
  }

  function showResults(message) {
    const files = message.outputs.map((output) => ({
      name: sjis.decode(new Uint8Array(output.name)),
      data: new Uint8Array(output.data),
    }));
    files.sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
    for (const file of files) {
      const item = document.createElement('li');
      const link = document.createElement('a');
      link.href = blobUrl(file.data);
      link.download = file.name;
      link.textContent = file.name;
      link.className = 'output';
      item.appendChild(link);
      const size = document.createElement('span');
      size.className = 'size';
      size.textContent = formatSize(file.data.length);
      item.appendChild(size);
      outputList.appendChild(item);
    }
    if (files.length) makeZip(files);

    const logBytes = new Uint8Array(message.log);
    logLink.href = blobUrl(logBytes, 'text/plain;charset=shift_jis');
    logLink.hidden = false;
    const ended = showLog(logBytes, message.status);
    const made = files.length ? `${files.length} 個のファイルができました. ` : 'ファイルはできませんでした. ';
    if (ended === 'ok') {
      setStatus(made + 'エラーはありません.', 'Done, no errors.', 'ok');
    } else {
      setStatus(made + 'エラーがありました. 作業過程を見てください.', 'Errors were met: see the work log.', 'bad');
    }
  }

  // Shows the log; its last line says whether errors were met. A run that
  // stopped has no closing line, so the page adds one. Returns 'ok' or 'bad'.
  function showLog(bytes, exitStatus) {
    const lines = sjis.decode(bytes).replace(/\r\n?/g, '\n').replace(/\n$/, '').split('\n');
    const last = lines.length ? lines[lines.length - 1] : '';
    let ended = null;
    if (exitStatus === 0 && last.includes(CLEAN_END)) ended = 'ok';
    else if (last.includes(ERROR_END)) ended = 'bad';
    const body = ended ? lines.slice(0, -1) : lines;
    workLog.textContent = body.length ? body.join('\n') + '\n' : '';
    if (ended) {
      appendLogLine(last, ended);
    } else {
      appendLogLine(`ZUV-ISH は最後まで実行されませんでした (終了コード ${exitStatus}): *** エラー *** があります.`, 'bad');
      ended = 'bad';
    }
    return ended;
  }

  function appendLogLine(text, kind) {
    const line = document.createElement('span');
    line.className = 'closing ' + kind;
    line.textContent = text;
    if (workLog.lastChild && !/\n$/.test(workLog.textContent)) workLog.appendChild(document.createTextNode('\n'));
    workLog.appendChild(line);
    // The closing line is the one to read first: keep the log scrolled to it.
    workLog.scrollTop = workLog.scrollHeight;
  }

  // One ZIP of all the files, names in UTF-8, made off the main thread by fflate.
  function makeZip(files) {
    const entries = {};
    for (const file of files) entries[file.name] = file.data;
    fflate.zip(entries, { level: 6 }, (error, zipped) => {
      if (error) {
        zipLine.hidden = false;
        zipLink.textContent = 'ZIP を作れませんでした: ' + error.message;
        return;
      }
      zipLink.href = blobUrl(zipped, 'application/zip');
      zipLine.hidden = false;
    });
  }

  // ---- small helpers ----

  function setStatus(japanese, english, kind) {
    status.className = kind;
    status.textContent = japanese + ' ';
    const hint = document.createElement('span');
    hint.className = 'hint';
    hint.textContent = english;
    status.appendChild(hint);
  }

  function formatSize(bytes) {
    if (bytes < 1024) return bytes + ' バイト';
    if (bytes < 1024 * 1024) return (bytes / 1024).toFixed(1) + ' KiB';
    return (bytes / 1024 / 1024).toFixed(1) + ' MiB';
  }

  if (location.protocol === 'file:') {
    // The module with its .wasm inlined, loaded before the first run.
    const script = document.createElement('script');
    script.src = 'zuv-ish-single.js';
    document.body.appendChild(script);
  }
  choose([]);
})();
