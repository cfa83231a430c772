// Dates zorel.convert and the module's setup.convert refuse, with the words
// both give, and dates they take: one table for the node and browser tests.
const form = 'date must be [year, month, day, hour, minute, second] of whole numbers';

export const refusedDates = [
  ['2026-01-02', form],
  [{ year: 2026 }, form],
  [[2026, 1, 2], `${form}: 3 given`],
  [[2026, 1, 2, 3, 4, 5, 6], `${form}: 7 given`],
  [[2026, '1', 2, 3, 4, 5], `${form}: the month is not a whole number`],
  [[2026, 1, 2.5, 3, 4, 5], `${form}: the day is not a whole number`],
  [[2026, 1, 2, 3, 4, NaN], `${form}: the second is not a whole number`],
  [[2026, 1, 2, 3, , 5], `${form}: the minute is not a whole number`], // eslint-disable-line no-sparse-arrays
  [[0, 1, 2, 3, 4, 5], `${form}: the year 0 is not 1 to 9999`],
  [[2026, 13, 2, 3, 4, 5], `${form}: the month 13 is not 1 to 12`],
  [[2026, 4, 31, 3, 4, 5], `${form}: the day 31 is not 1 to 30`],
  [[2026, 2, 29, 3, 4, 5], `${form}: the day 29 is not 1 to 28`],
  [[1900, 2, 29, 0, 0, 0], `${form}: the day 29 is not 1 to 28`],
  [[2026, 1, 2, 24, 4, 5], `${form}: the hour 24 is not 0 to 23`],
  [[2026, 1, 2, 3, -1, 5], `${form}: the minute -1 is not 0 to 59`],
  [[2026, 1, 2, 3, 4, 60], `${form}: the second 60 is not 0 to 59`],
];

export const takenDates = [[2026, 1, 2, 3, 4, 5], [2024, 2, 29, 23, 59, 59], [2000, 2, 29, 0, 0, 0],
  [1, 12, 31, 0, 0, 0], [9999, 1, 1, 0, 0, 0]];

