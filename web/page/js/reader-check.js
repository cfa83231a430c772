// What every reader makes of a product, as zorel-cli --json writes it
// ({verdict, readers}), in the words the page shows.

// The lines of the readers that say something of the product, in the
// report's order, as zorel-cli --check prints them.
/**
 * @param {import('../../worker/protocol.js').ReaderDocument[]} readers
 * @returns {string[]}
 */
const readerLines = (readers) => readers.map((reader) => reader.line).filter((line) => line);

// The class a verdict is coloured by, the engine's severity: 'fine',
// 'warning' (it drifts after upload, reads as the map itself reads, or could
// not be checked) or 'broken' (a shape lost or invented).
/** @param {import('../../worker/protocol.js').VerdictDocument} verdict */
const severityOf = (verdict) => verdict.severity;

export { readerLines, severityOf };
