// What every reader makes of a product, as zorel-cli --json writes it
// ({verdict, readers}), in the words the page shows.

// The lines of the readers that say something of the product, in the
// report's order, as zorel-cli --check prints them.
/**
 * @param {import('../../worker/protocol.js').ReaderDocument[]} readers
 * @returns {string[]}
 */
const readerLines = (readers) => readers.map((reader) => reader.line).filter((line) => line);

// A verdict said as a warning: any but "fine" (some reader builds another
// shape, the upload or a blended copy moves it, or the readers could not be
// checked).
/** @param {import('../../worker/protocol.js').VerdictDocument} verdict */
const warns = (verdict) => verdict.kind !== 'fine';

export { readerLines, warns };
