// The time from a page load's start to its first verdict in headless
// Chromium, the page served from 127.0.0.1: node tools/first_verdict.js
// [LOADS] prints each load's milliseconds and their median. The page
// records the moment in document.body.dataset.firstVerdictMs.
'use strict';
const puppeteer = require('puppeteer-core');
const { serve } = require('./serve.js');

(async () => {
  const loads = Number(process.argv[2] || 5);
  const server = await serve(0);
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox'],
  });
  const times = [];
  for (let load = 0; load < loads; load += 1) {
    const page = await browser.newPage();
    await page.goto(`http://127.0.0.1:${server.address().port}/`);
    await page.waitForFunction(() => document.body.dataset.firstVerdictMs);
    times.push(Number(await page.evaluate(() => document.body.dataset.firstVerdictMs)));
    await page.close();
  }
  await browser.close();
  server.close();
  times.sort((a, b) => a - b);
  console.log(`first verdict (ms): ${times.join(' ')}; median ${times[Math.floor(times.length / 2)]}`);
})();
