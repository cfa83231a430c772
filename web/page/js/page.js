// Puts the page together: the setup choices with their preview, the files
// given by the picker or dropped anywhere on the page, the results.
'use strict';
(function () {
  const $ = (id) => document.getElementById(id);

  const choices = new ZorelChoices();
  choices.load();
  const results = new ZorelResults({ list: $('results'), progress: $('progress'), status: $('status') });
  const batch = new ZorelBatch(results, choices);
  const preview = new ZorelPreview($('preview'), () => {});
  const stamp = new ZorelStampPicker({
    group: $('mask-group'), input: $('stamp-input'), builtinButton: $('stamp-builtin'),
    nameLabel: $('stamp-name'), errorLabel: $('stamp-error'), choices, preview,
  });
  const size = $('size');
  const method = $('method');
  const downloadAll = $('download-all');
  const clear = $('clear');
  const mapsInput = $('maps');

  function showChoices() {
    size.value = choices.size;
    method.value = choices.method;
    method.disabled = choices.size === 'original';
    stamp.showName();
  }

  function showActions() {
    const idle = !results.busy();
    downloadAll.disabled = !idle || results.products.length === 0;
    clear.disabled = !idle || results.list.children.length === 0;
  }

  size.addEventListener('change', () => choices.set({ size: size.value }));
  method.addEventListener('change', () => choices.set({ method: method.value }));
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
    showActions();
    mapsInput.focus();
  });

  showChoices();
  showActions();
  window.zorel.ready.then(async (zorel) => {
    $('version').textContent = 'Ver.' + zorel.version;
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
