// Pictures the system opens with the installed page ("Open with", a
// double-click): the manifest's file handlers bring them through the launch
// queue, and they are converted as if given by "Convert...".

/**
 * @typedef {{getFile: () => Promise<File>, name?: string}} LaunchedFile
 * @typedef {{files?: LaunchedFile[]}} LaunchParams
 * @typedef {{setConsumer: (consumer: (params: LaunchParams) => void) => void}} LaunchQueue
 */

// `convert(files, note)` takes the files; a file the system gave but the
// page cannot read is said in `note`.
/** @param {(files: File[], note: string) => void} convert */
function takeLaunchedFiles(convert) {
  /** @type {LaunchQueue | undefined} */
  const queue = /** @type {any} */ (window).launchQueue;
  if (!queue || typeof queue.setConsumer !== 'function') return false;
  queue.setConsumer(async (params) => {
    const handles = (params && params.files) || [];
    if (!handles.length) return;
    /** @type {File[]} */
    const files = [];
    const failed = [];
    for (const handle of handles) {
      try {
        files.push(await handle.getFile());
      } catch (error) {
        failed.push((handle.name || 'a file') + ': ' + ((error && error.message) || error));
      }
    }
    convert(files, failed.map((why) => 'Not opened: ' + why + '.').join(' '));
  });
  return true;
}

export { takeLaunchedFiles };
