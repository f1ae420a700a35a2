// Decodes a LAZ file with laz-perf and writes its point records, as a LAS
// file would hold them, one after the other.
// Usage: node dekod.js <folder with node_modules> <in.laz> <out.bin>
// Prints "<point format> <record length> <count>" and, with --tid, the
// decoding time in milliseconds (the file already in memory).
'use strict';
const fs = require('fs');
const path = require('path');

async function main() {
  const [mappe, inn, ut] = process.argv.slice(2, 5);
  const medTid = process.argv.includes('--tid');
  const { createLazPerf } = require(path.join(mappe, 'node_modules', 'laz-perf'));
  const lp = await createLazPerf();
  const data = fs.readFileSync(inn);
  const filPeker = lp._malloc(data.length);
  lp.HEAPU8.set(data, filPeker);
  const leser = new lp.LASZip();
  const start = process.hrtime.bigint();
  leser.open(filPeker, data.length);
  const antall = leser.getCount();
  const lengde = leser.getPointLength();
  const format = leser.getPointFormat();
  const punkt = lp._malloc(lengde);
  const poster = Buffer.alloc(antall * lengde);
  for (let i = 0; i < antall; i++) {
    leser.getPoint(punkt);
    // The heap may have grown: take its view anew.
    poster.set(lp.HEAPU8.subarray(punkt, punkt + lengde), i * lengde);
  }
  const ms = Number(process.hrtime.bigint() - start) / 1e6;
  leser.delete();
  fs.writeFileSync(ut, poster);
  console.log(`${format} ${lengde} ${antall}` + (medTid ? ` ${ms.toFixed(1)}` : ''));
}

main().catch((e) => {
  console.error('laz-perf:', e && e.message ? e.message : e);
  process.exit(1);
});
