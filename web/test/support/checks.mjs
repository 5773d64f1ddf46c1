// The test's verdicts: checks, counted and failing the run, and the page's targets, printed as met or
// missed beside their figures.

const results = { passed: 0, failed: 0 };
const missedTargets = [];

export function check(condition, what, detail = '') {
  if (condition) {
    results.passed++;
    console.log(`ok    ${what}`);
  } else {
    results.failed++;
    console.log(`FAIL  ${what}${detail ? `: ${detail}` : ''}`);
  }
  return condition;
}

export function target(met, what, figure) {
  if (!met) missedTargets.push(what);
  console.log(`${met ? 'met   ' : 'MISSED'} target: ${what} (${figure})`);
}

// Prints the tally; true when no check failed.
export function report() {
  if (missedTargets.length > 0) console.log(`targets missed: ${missedTargets.join('; ')}`);
  console.log(`browser: ${results.passed} passed, ${results.failed} failed`);
  return results.failed === 0;
}

export function percentile(values, share) {
  if (values.length === 0) return NaN;
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(share * sorted.length) - 1)];
}

export const ms = (value) => `${value.toFixed(1)} ms`;
