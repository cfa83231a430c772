// Why a file given could not be read, for a person. A file moved, renamed,
// deleted or changed since it was picked is refused by the browser in words
// of its own ("network error" when read as a stream); the page says what
// happened instead. Shared by the page, which reads files ahead of the
// converters, and the converter, which reads the large ones itself.

/**
 * @param {unknown} error what reading the file threw
 * @returns {string}
 */
export function unreadableFile(error) {
  const named = /** @type {{name?: string, message?: string}} */ (error || {});
  const message = String(named.message || error);
  const gone = named.name === 'NotFoundError' || named.name === 'NotReadableError' ||
    /^network error$/i.test(message) || /could not be found|could not be read/i.test(message);
  if (gone) return 'cannot read the file: it was moved, renamed, deleted or changed since it was picked';
  return 'cannot read the file: ' + message;
}
