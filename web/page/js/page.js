// Puts the page together: the setup choices with their preview, the files
// given by the picker or dropped anywhere on the page, the results.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);

  const choices = new ZorelChoices();
  choices.load();
  const lodPreview = new ZorelLodPreview({
    dialog: $('lod-preview'), title: $('lod-title'), typeSelect: $('lod-type'),
    lodSelect: $('lod-level'), productCanvas: $('lod-product'), sourceCanvas: $('lod-source'),
    report: $('lod-report'), verdict: $('lod-verdict'), closeButton: $('lod-close'),
  });
  const results = new ZorelResults({
    list: $('results'), progress: $('progress'), status: $('status'),
    openPreview: (...args) => lodPreview.open(...args),
  });
  const batch = new ZorelBatch(results, choices);
  const preview = new ZorelPreview($('preview'), () => {});
  const stamp = new ZorelStampPicker({
    group: $('mask-group'), input: $('stamp-input'), builtinButton: $('stamp-builtin'),
    nameLabel: $('stamp-name'), errorLabel: $('stamp-error'), choices, preview,
  });
  // The lists of the engine's options, by option name; filled from it.
  const lists = { size: $('size'), method: $('method') };
  const method = lists.method;
  const keepLod = $('keep-lod');
  const downloadAll = $('download-all');
  const clear = $('clear');
  const mapsInput = $('maps');
  const remedy = $('remedy');
  const remedyText = $('remedy-text');
  const remedyButton = $('keep-shape-again');
  // The keep option's caption, as the setup shows it.
  const keepCaption = keepLod.parentElement.textContent.trim();
  // What the remedy did to the batch, said until the batch is cleared.
  let remedySaid = '';

  let options = []; // zorel.choices(), once the engine is ready

  // Each list's choices: the engine's words as values, its captions as text.
  function fillLists() {
    for (const option of options) {
      const list = lists[option.name];
      if (!list) continue;
      list.replaceChildren(...option.choices.map((c) => new Option(c.caption, c.word)));
      list.addEventListener('change', () => choices.set({ [option.name]: list.value }));
    }
  }

  // True when the engine brings every choice of `option` to one, given the
  // other options as they are: then there is nothing to choose.
  function fixed(option) {
    const values = new Set(option.choices.map((c) =>
      window.zorel.normalize(Object.assign({}, choices.values, { [option.name]: c.word }))[option.name]));
    return values.size === 1;
  }

  function showChoices() {
    for (const option of options) {
      const list = lists[option.name];
      if (!list) continue;
      list.value = choices.values[option.name];
      list.disabled = fixed(option);
    }
    keepLod.checked = choices.values.keepLod;
    // The engine fixes the method for the original size alone, and that is
    // never rebuilt: there is nothing to keep either.
    keepLod.disabled = method.disabled;
    stamp.showName();
  }

  function showActions() {
    const idle = !results.busy();
    downloadAll.disabled = !idle || results.products.length === 0;
    clear.disabled = !idle || results.list.children.length === 0;
    showRemedy(idle);
  }

  // The batch's one action when products converted without keeping the
  // shape break up in some reader (the engine's verdict on their lines).
  function showRemedy(idle) {
    const count = batch.mendable;
    if (count > 0) remedySaid = '';
    remedy.hidden = count === 0 && !remedySaid;
    remedyButton.hidden = count === 0;
    remedyButton.disabled = !idle;
    remedyText.textContent = count === 0 ? remedySaid
      : count === 1 ? '1 product does not keep its shape for every reader.'
        : count + ' products do not keep their shape for every reader.';
  }

  remedyButton.addEventListener('click', () => {
    // The option turned on as the user would, remembered with the others.
    choices.set({ keepLod: true });
    const files = batch.convertKeepingShape();
    remedySaid = '"' + keepCaption + '" is now on in the setup: ' +
      (files === 1 ? 'the file of this batch is' : 'the ' + files + ' files of this batch are') +
      ' converted again with it.';
    showActions();
    remedyText.focus();
  });

  keepLod.addEventListener('change', () => choices.set({ keepLod: keepLod.checked }));
  choices.onChange(() => {
    showChoices();
    preview.show(choices.options());
  });

  function convert(files) {
    batch.add(Array.from(files));
    showActions();
  }
  batch.onIdle = showActions;

  mapsInput.addEventListener('change', () => {
    convert(mapsInput.files);
    mapsInput.value = '';
  });
  // Sculpt maps may be dropped anywhere but on the "Mask Image" group.
  document.addEventListener('dragover', (event) => {
    event.preventDefault();
    $('drop-zone').classList.add('dragging');
  });
  document.addEventListener('dragleave', (event) => {
    if (!event.relatedTarget) $('drop-zone').classList.remove('dragging');
  });
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    $('drop-zone').classList.remove('dragging');
    if (event.dataTransfer.files.length) convert(event.dataTransfer.files);
  });

  downloadAll.addEventListener('click', async () => {
    downloadAll.disabled = true;
    results.showStatus('Packing ' + ZorelZipDownload.kZipName + '…');
    try {
      await ZorelZipDownload.downloadAll(results.products);
      results.showStatus(ZorelZipDownload.kZipName + ' is downloading.');
    } catch (error) {
      results.showStatus(ZorelZipDownload.kZipName + ' could not be made: ' + error.message);
    }
    showActions();
  });
  clear.addEventListener('click', () => {
    batch.clear();
    results.clear();
    remedySaid = '';
    showActions();
    mapsInput.focus();
  });

  stamp.showName();
  showActions();
  window.zorel.ready.then(async (zorel) => {
    $('version').textContent = 'Ver.' + zorel.version;
    options = zorel.choices();
    remedyButton.textContent = zorel.keepShapeRemedy;
    fillLists();
    choices.settle();
    showChoices();
    const picture = await preview.show(choices.options());
    if (picture.error !== undefined && choices.stamp) {
      // The remembered stamp no longer reads: back to the built-in one.
      stamp.showError(picture.error);
      choices.set({ stamp: null });
    }
    results.showStatus();
    document.body.classList.add('ready');
  }, (error) => {
    $('status').textContent = 'ZOREL could not start in this browser: ' + error.message;
  });
})();
