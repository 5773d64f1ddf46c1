// The browser's processes as the system counts them: every process this test started (chromium's browser,
// GPU, network and renderer processes are its descendants), their memory and their CPU time. Linux only.

import { readdirSync, readFileSync } from 'node:fs';

// The kernel's clock ticks per second for a process's CPU times (USER_HZ).
const kTicksPerSecond = 100;

function readOrNull(file) {
  try {
    return readFileSync(file, 'utf8');
  } catch {
    return null;
  }
}

// The fields of /proc/<pid>/stat after the command's name, which may hold spaces and parentheses.
function statFields(pid) {
  const stat = readOrNull(`/proc/${pid}/stat`);
  return stat === null ? null : stat.slice(stat.lastIndexOf(')') + 2).split(' ');
}

function descendants() {
  const parents = new Map();
  for (const name of readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    const fields = statFields(name);
    if (fields) parents.set(Number(name), Number(fields[1]));
  }
  const ours = new Set([process.pid]);
  let grown = true;
  while (grown) {
    grown = false;
    for (const [pid, parent] of parents) {
      if (!ours.has(pid) && ours.has(parent)) {
        ours.add(pid);
        grown = true;
      }
    }
  }
  ours.delete(process.pid);
  return [...ours];
}

// Summed proportional set size of the browser's processes, in bytes: each shared page counted once in all.
export function browserMemory() {
  let kilobytes = 0;
  for (const pid of descendants()) {
    const match = /^Pss:\s+(\d+) kB/m.exec(readOrNull(`/proc/${pid}/smaps_rollup`) ?? '');
    if (match) kilobytes += Number(match[1]);
  }
  return kilobytes * 1024;
}

// CPU seconds the browser's processes have used so far, in user and system time.
export function browserCpuSeconds() {
  let ticks = 0;
  for (const pid of descendants()) {
    const fields = statFields(pid);
    // utime and stime: the 14th and 15th fields of the line, the 12th and 13th after the name.
    if (fields) ticks += Number(fields[11]) + Number(fields[12]);
  }
  return ticks / kTicksPerSecond;
}
