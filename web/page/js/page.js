// Puts the page together: the setup choices with their preview, the files
// given by the picker or dropped anywhere on the page, the results. The
// build bundles the page's modules into one script from here.
import { zorel } from './api.js';
import { Batch } from './batch.js';
import { caption, quoted } from './captions.js';
import { CheckList } from './check.js';
import { Choices } from './choices.js';
import * as DroppedFiles from './dropped-files.js';
import { FolderSaver } from './folder-save.js';
import { LargeView } from './large-view.js';
import { takeLaunchedFiles } from './launch-files.js';
import { LodPreview } from './lod-preview.js';
import { keepOffline } from './offline.js';
import { Preview } from './preview.js';
import { Results } from './results.js';
import { StampPicker } from './stamp.js';
import { StampStore } from './stamp-store.js';
import * as ZipDownload from './zip-download.js';

// The page's elements by id, each of the kind index.html makes it.
/** @type {(id: string) => any} */
const $ = (id) => document.getElementById(id);

// For the browser tests alone, which make parts of the page throw on purpose
// and expand a drop's folders as the browser gives them; the page's modules
// import the converter's API from api.js; people's own scripts use the one it sets on window.
/** @type {any} */ (window).zorelTestHooks = { Results, Batch, DroppedFiles };

const choices = new Choices();
choices.load();
const lodPreview = new LodPreview({
  dialog: $('lod-preview'), title: $('lod-title'), typeSelect: $('lod-type'),
  lodSelect: $('lod-level'), productCanvas: $('lod-product'), sourceCanvas: $('lod-source'),
  report: $('lod-report'), verdict: $('lod-verdict'), closeButton: $('lod-close'),
});
const largeView = new LargeView({
  dialog: $('large-view'), title: $('large-title'), zoomOut: $('large-zoom-out'),
  zoomIn: $('large-zoom-in'), zoomLabel: $('large-zoom'), marks: $('large-marks'),
  mapPane: $('large-map'), mapCaption: $('large-map-caption'), productPane: $('large-product'),
  productCaption: $('large-product-caption'), status: $('large-status'), closeButton: $('large-close'),
});
const saver = new FolderSaver();
/** @type {Batch} */
let batch = null;
/** @type {Results} */
const results = new Results({
  list: $('results'), progress: $('progress'), status: $('status'),
  openPreview: (...args) => lodPreview.open(...args),
  uploadAdvice: () => zorel.losslessUploadAdvice,
  optionsOf: (file) => { const entry = batch.entryOf(file); return entry && entry.options; },
  saver,
  folderOf: DroppedFiles.folderOf,
  sizesNote: $('sizes-note'),
  onEnlarge: async (line) => {
    const entry = batch.entryOf(line.file);
    const opened = await largeView.open(line.input, line.file, entry && entry.options, line.product.name);
    if (opened.error !== undefined) results.showStatus('No large view of ' + line.input + ': ' + opened.error);
  },
  onRemove: (line) => {
    results.remove(line);
    batch.remove(line.file);
    showActions();
    if (!results.lines.length) mapsInput.focus();
  },
  onRetry: (line) => retry([line]),
});
batch = new Batch(results, choices);
// Pictures checked as they are, nothing converted.
const checkList = new CheckList($('checked'));
const checkInput = /** @type {HTMLInputElement} */ ($('check-maps'));
checkInput.addEventListener('change', () => {
  const files = Array.from(checkInput.files || []);
  checkInput.value = '';
  checkList.check(files).catch((error) => results.showStatus('Checking stopped: ' + error.message + '.'));
});
const preview = new Preview($('preview'), () => {});
const stamp = new StampPicker({
  group: $('mask-group'), input: $('stamp-input'), builtinButton: $('stamp-builtin'),
  nameLabel: $('stamp-name'), errorLabel: $('stamp-error'), choices, preview,
});
// The lists of the engine's options, by option name; filled from it. Its
// switches are made from it: a check box each, by option name.
/** @type {{[option: string]: HTMLSelectElement}} */
const lists = { size: $('size'), method: $('method') };
const method = lists.method;
/** @type {{[option: string]: HTMLInputElement}} */
const switches = {};
const downloadAll = $('download-all');
const clear = $('clear');
const cancel = $('cancel');
const convertRest = $('convert-rest');
const retryFailed = $('retry-failed');
const removeFailed = $('remove-failed');
const filterEmpty = $('filter-empty');
const onlyFailed = $('only-failed');
const mapsInput = $('maps');
const remedy = $('remedy');
const remedyText = $('remedy-text');
const remedyButton = $('remedy-button');
const methodNote = $('method-note');
const methodCaution = $('method-caution');
const setupNotes = $('setup-notes');
// What the remedy did to the batch, said until the batch is cleared.
let remedySaid = '';
// "Download all" packing its zip: the list stays as it is meanwhile.
let packing = false;

/** @type {import('../../worker/protocol.js').OptionChoices[]} */
let options = []; // zorel.choices(), once the engine is ready

// Each list's choices: the engine's words as values, its captions as text;
// each switch a check box after the lists, captioned by its choice "1".
function fillControls() {
  for (const option of options) {
    const list = lists[option.name];
    if (list) {
      list.replaceChildren(...option.choices.map((c) => new Option(c.caption, c.word)));
      list.addEventListener('change', () => choices.set({ [option.name]: list.value }));
    } else if (option.isSwitch) {
      const box = document.createElement('input');
      box.type = 'checkbox';
      box.id = 'option-' + option.name;
      box.disabled = true;
      const label = document.createElement('label');
      label.className = 'check';
      label.title = option.toolTip;
      label.append(box, ' ' + option.choices[1].caption);
      // The grid's first column stays empty beside it.
      $('choices').append(document.createElement('span'), label);
      box.addEventListener('change', () => choices.set({ [option.name]: box.checked }));
      switches[option.name] = box;
    }
  }
  // Under the option that mends what it warns of.
  $('choices').append(methodCaution);
}

// Each control shows what a conversion takes; one the engine gives no
// choice is greyed out (a list says why), and the user's own choice comes
// back with the choice.
function showChoices() {
  const choosable = zorel.choosable(choices.wanted);
  for (const option of options) {
    const control = lists[option.name] || switches[option.name];
    if (!control) continue;
    const value = choices.values[option.name];
    if (control instanceof HTMLInputElement) control.checked = value === true;
    else control.value = String(value);
    control.disabled = !choosable[option.name];
  }
  // What the choice does to the far view and OpenSim, the keep option just above.
  const caution = zorel.caution(choices.wanted);
  methodCaution.textContent = caution ? caution + '.' : '';
  methodCaution.hidden = !caution;
  methodNote.hidden = !method.disabled;
  if (method.disabled) {
    const { size: sizeWord, method: used } = choices.values;
    const wanted = choices.wanted.method;
    methodNote.textContent = quoted('size', sizeWord) + ' is always protected by ' +
      quoted('method', used) + (String(wanted) === used ? '.'
        : '; ' + quoted('method', wanted) + ' comes back with the other sizes.');
  }
  stamp.showName();
}

// What could not be remembered or read back from the last visit.
/** @param {{[topic: string]: string}} notes */
function showNotes(notes) {
  const texts = Object.values(notes);
  setupNotes.replaceChildren(...texts.map((text) => {
    const line = document.createElement('p');
    line.textContent = text;
    return line;
  }));
  setupNotes.hidden = texts.length === 0;
}

// The lines a batch's action acts on: those a Cancel dropped ("Convert the
// rest"), those that failed where trying again may mend them, and all not
// converted.
const notStarted = () => results.lines.filter((line) => line.cancelled && !line.retrying);
const retryable = () => results.lines.filter((line) => line.failed && line.retryable &&
  !line.cancelled && !line.retrying);
const notConverted = () => results.lines.filter((line) => line.failed && !line.retrying);

// Files converted again, each with its choices; each new line takes the
// place of the old one.
/** @param {import('./results.js').Line[]} lines */
function retry(lines) {
  const known = lines.filter((line) => batch.entryOf(line.file));
  for (const line of known) results.retrying(line);
  batch.retry(known.map((line) => line.file)).catch((/** @type {Error} */ error) =>
    results.showStatus('Not tried again: ' + error.message + '.'));
  showActions();
}

function showActions() {
  const busy = results.busy();
  const idle = !busy;
  downloadAll.disabled = !idle || packing || results.products.length === 0;
  clear.disabled = !idle || packing || results.list.children.length === 0;
  // An action going takes the focus it had to Cancel while a batch runs,
  // else to Clear.
  const focused = document.activeElement;
  cancel.hidden = !busy;
  convertRest.hidden = busy || packing || results.notStarted === 0;
  retryFailed.hidden = busy || packing || retryable().length === 0;
  removeFailed.hidden = busy || packing || results.failures === 0;
  if (focused instanceof HTMLButtonElement && focused.closest('.result-actions') && focused.hidden) {
    (busy ? cancel : clear).focus();
  }
  showFilter();
  showRemedy(idle && !packing);
}

// "Only files not converted" with none says why the list is empty.
function showFilter() {
  const hidesAll = onlyFailed.checked && results.lines.length > 0 && results.failures === 0 &&
    !results.busy();
  filterEmpty.hidden = !hidesAll;
  if (hidesAll) {
    filterEmpty.textContent = results.lines.length === 1 ? 'The file listed was converted: ' +
      'there is no file not converted to show.' : 'All ' + results.lines.length +
      ' files listed were converted: there is no file not converted to show.';
  }
}

// The batch's one action when products break up in some reader and the
// engine's verdict on their lines names the action that mends them.
/** @param {boolean} idle */
function showRemedy(idle) {
  const count = batch.mendable;
  if (count > 0) remedySaid = '';
  remedy.hidden = count === 0 && !remedySaid;
  remedyButton.hidden = count === 0;
  remedyButton.disabled = !idle;
  if (count > 0) remedyButton.textContent = batch.remedy.words;
  remedyText.textContent = count === 0 ? remedySaid
    : count === 1 ? '1 product does not keep its shape for every reader.'
      : count + ' products do not keep their shape for every reader.';
}

remedyButton.addEventListener('click', () => {
  const mend = batch.remedy;
  // Its options set as the user would, remembered with the others.
  choices.set(mend.options);
  const captions = Object.entries(mend.options).map(([name, value]) =>
    '"' + caption(name, typeof value === 'boolean' ? Number(value) : value) + '"');
  const files = batch.convertAgain(mend);
  remedySaid = captions.join(', ') + (captions.length === 1 ? ' is' : ' are') + ' now on in the setup: ' +
    (files === 1 ? 'the file of this batch is' : 'the ' + files + ' files of this batch are') +
    ' converted again with it.';
  showActions();
  remedyText.focus();
});

// A preview that could not be drawn is said, not left showing the last one.
let previewFailed = false;
async function showPreview() {
  const picture = await preview.show(choices.options());
  if (!picture.current) return picture;
  if ('error' in picture) {
    previewFailed = true;
    stamp.showError('The preview could not be drawn: ' + picture.error);
  } else if (previewFailed) {
    previewFailed = false;
    stamp.showError('');
  }
  return picture;
}
choices.onChange(() => {
  showChoices();
  showPreview();
});
choices.onNote(showNotes);
showNotes(choices.notes);

// `note` what was left out of what was given, said in the status until
// the next files are given.
/** @param {File[] | FileList} files */
function convert(files, note = '') {
  results.note = note;
  batch.add(Array.from(files));
  showActions();
}
batch.onIdle = showActions;
results.onChange = () => { if (!results.busy()) showActions(); };

// Folders and zips dropped, pictures pasted: their maps converted, what
// was left out said.
/** @param {import('./dropped-files.js').Given[]} given */
async function convertGiven(given) {
  const { files, leftOut, skipped, failed } = await DroppedFiles.expand(given);
  const said = [];
  if (leftOut) said.push(leftOut === 1 ? '1 file that is no sculpt-map picture was left out.'
    : leftOut + ' files that are no sculpt-map pictures were left out.');
  if (skipped) said.push(skipped === 1 ? '1 hidden or macOS resource file was skipped.'
    : skipped + ' hidden or macOS resource files were skipped.');
  for (const why of failed) said.push('Not opened: ' + why + '.');
  convert(files, said.join(' '));
  if (!files.length) results.showStatus();
}
// Pictures the system opened with the installed page.
takeLaunchedFiles((files, note) => {
  convert(files, note);
  if (!files.length) results.showStatus();
});
document.addEventListener('paste', (event) => {
  const files = DroppedFiles.pasted(event.clipboardData);
  if (!files.length) return;
  event.preventDefault();
  convert(files);
});

cancel.addEventListener('click', () => {
  batch.cancel();
  showActions();
});
convertRest.addEventListener('click', () => retry(notStarted()));
retryFailed.addEventListener('click', () => retry(retryable()));
removeFailed.addEventListener('click', () => {
  for (const line of results.removeAll(notConverted())) batch.remove(line.file);
  showActions();
  if (!results.lines.length) mapsInput.focus();
});
onlyFailed.addEventListener('change', () => {
  results.list.classList.toggle('only-failed', onlyFailed.checked);
  showFilter();
});

// Leaving with products neither downloaded nor saved asks first.
window.addEventListener('beforeunload', (event) => {
  if (results.notGiven() === 0 && !results.busy()) return;
  event.preventDefault();
  event.returnValue = '';
});

// The folder to save into, where the browser can write into one.
const folderGroup = $('folder-group');
const folderName = $('folder-name');
const folderPick = $('folder-pick');
const folderDownloads = $('folder-downloads');
const folderError = $('folder-error');
function showFolder() {
  folderName.textContent = saver.folder ? 'Into "' + saver.name + '"' : 'Downloads';
  folderDownloads.disabled = !saver.folder;
}
/** @param {string} text */
function sayFolder(text) {
  folderError.textContent = text;
  folderError.hidden = !text;
}
// The folder is remembered for the next visit; what cannot be is said.
/** @param {FileSystemDirectoryHandle | null} folder */
async function keepFolder(folder) {
  try {
    await StampStore.writeFolder(folder);
  } catch (error) {
    if (folder) {
      sayFolder('"' + folder.name + '" is used until the page is closed: the browser does not ' +
        'keep it (' + StampStore.why(error) + ').');
    }
  }
}
if (FolderSaver.available()) {
  folderGroup.hidden = false;
  folderPick.addEventListener('click', async () => {
    sayFolder('');
    try {
      if (await saver.pick()) await keepFolder(saver.folder);
    } catch (error) {
      sayFolder('No folder to save into: ' + error.message);
    }
    showFolder();
  });
  folderDownloads.addEventListener('click', () => {
    saver.forget();
    sayFolder('');
    keepFolder(null);
    showFolder();
    folderPick.focus();
  });
  StampStore.readFolder().then((kept) => saver.restore(kept)).then((restored) => {
    if (typeof restored === 'string') {
      sayFolder('Products were saved into "' + restored + '" last time; the browser asks ' +
        'again: "Save into a folder..." picks it.');
    }
    showFolder();
  }, (error) => sayFolder('The folder of the last visit cannot be read back (' +
    StampStore.why(error) + '): products are downloads until one is picked.'));
}
keepOffline().then((why) => {
  if (!why) return;
  const note = $('offline-note');
  note.textContent = why;
  note.hidden = false;
});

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
  const given = DroppedFiles.dropped(event.dataTransfer);
  if (given.length) {
    convertGiven(given).catch((error) => results.showStatus('What was dropped could not be opened: ' +
      error.message + '.'));
  }
});

// The status says what was done, or why not, once the zip is handed over.
downloadAll.addEventListener('click', async () => {
  packing = true;
  showActions();
  const count = results.products.length;
  const zipName = ZipDownload.zipName(count);
  const what = count === 1 ? '1 product' : count + ' products';
  results.showStatus('Packing ' + what + ' into ' + zipName + '…');
  try {
    const zip = await ZipDownload.downloadAll(results.products);
    results.markAllGiven();
    results.showStatus(what + ' packed into ' + zipName + ' (' + ZipDownload.sizeText(zip.size) +
      ') and given to the browser\'s downloads.');
  } catch (error) {
    results.showStatus(zipName + ' could not be made: ' + error.message);
  }
  packing = false;
  showActions();
});
// What "Clear" would throw away is asked about first, as leaving does.
clear.addEventListener('click', () => {
  const unsaved = results.notGiven();
  if (unsaved > 0 && !window.confirm((unsaved === 1 ? '1 product is'
    : unsaved + ' products are') + ' neither downloaded nor saved. Clear the list all the same?')) {
    return;
  }
  batch.clear();
  results.note = '';
  results.clear();
  remedySaid = '';
  showActions();
  mapsInput.focus();
});

stamp.showName();
showActions();
zorel.ready.then(async () => {
  $('version').textContent = 'Ver.' + zorel.version;
  options = zorel.choices();
  // The pickers offer the extensions the engine reads by.
  /** @type {(extensions: readonly string[]) => string} */
  const accept = (extensions) => extensions.map((ext) => '.' + ext).join(',');
  mapsInput.accept = accept(zorel.pictureExtensions);
  $('stamp-input').accept = accept(zorel.stampExtensions);
  fillControls();
  await choices.settle();
  showChoices();
  if (choices.stamp) {
    const picture = await preview.show(choices.options());
    if ('error' in picture) {
      // The remembered stamp no longer reads: back to the built-in one, said.
      stamp.showError(picture.error + '; the built-in picture is used.');
      choices.set({ stamp: null });
    }
  } else {
    await showPreview();
  }
  results.showStatus();
  document.body.classList.add('ready');
}, (error) => {
  $('status').textContent = 'ZOREL could not start in this browser: ' + error.message;
});
