// frame_rate.mjs -- measures how many frames per second the page makes in headless chromium
// at the default 892 x 866: two runs to a fixed number of frames, 60 and 60 + N, and N over
// the difference of their times, so that loading and start-up cancel out. Prints one line.
//
// Usage: node tests/web/frame_rate.mjs WEB_DIR [N]
import { launchBrowser, openPage, serveDirectory, waitUntilDone } from './harness.mjs';

const webDir = process.argv[2];
const measured = Number(process.argv[3] ?? 600);
if (!webDir || !(measured > 0)) {
    console.error('usage: node tests/web/frame_rate.mjs WEB_DIR [FRAMES]');
    process.exit(2);
}

const server = await serveDirectory(webDir);
let chromium = null;
try {
    chromium = await launchBrowser();
    // Milliseconds from the page's start to the end of a run of frames (page time).
    const timeRun = async (frames) => {
        const page = await openPage(chromium.browser, `${server.base}/ostrand.html?clock=77&frames=${frames}`);
        try {
            await waitUntilDone(page, 300000);
            return await page.evaluate(() => performance.now());
        } finally {
            await page.close();
        }
    };
    // The first page also warms the browser's compiler up; it is not counted.
    await timeRun(60);
    const milliseconds = (await timeRun(60 + measured)) - (await timeRun(60));
    const rate = (measured * 1000) / milliseconds;
    console.log(`web page: ${rate.toFixed(0)} frames per second at 892 x 866 ` +
                `(${measured} frames in ${(milliseconds / 1000).toFixed(2)} s, headless chromium)`);
} finally {
    await chromium?.close();
    await server.close();
}
