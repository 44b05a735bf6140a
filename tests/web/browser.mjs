// browser.mjs -- what the web tests drive the page with: a static server for build/web on
// 127.0.0.1, Debian's chromium headless, and a small DevTools protocol client over node-ws.
// Everything started here is stopped by stopAll, and every wait has a time limit.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';

// Debian installs node-ws for the system's node under /usr/share/nodejs.
const require = createRequire(import.meta.url);
const WebSocket = require(existsSync('/usr/share/nodejs/ws') ? '/usr/share/nodejs/ws' : 'ws');

const children = [];
const cleanups = [];

// Whatever way this process ends, the browser and the server end with it.
process.on('exit', () => {
    for (const child of children) {
        if (child.exitCode === null && child.signalCode === null) child.kill('SIGKILL');
    }
    for (const cleanup of cleanups.splice(0)) {
        try { cleanup(); } catch { /* already gone */ }
    }
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => process.exit(1));

function startChild(command, args, options = {}) {
    const child = spawn(command, args, { stdio: ['ignore', 'pipe', 'pipe'], ...options });
    children.push(child);
    return child;
}

// Waits until test() holds, checking every interval ms; throws what() after timeout ms.
export async function waitUntil(test, what, timeout = 20000, interval = 50) {
    const deadline = Date.now() + timeout;
    for (;;) {
        const value = await test();
        if (value) return value;
        if (Date.now() > deadline) throw new Error(`timed out after ${timeout} ms: ${what()}`);
        await sleep(interval);
    }
}

// Serves directory on 127.0.0.1 at a port the system picks; returns the base address.
export async function serveDirectory(directory) {
    const server = startChild('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1',
                                          '--directory', directory]);
    let output = '';
    server.stdout.on('data', (chunk) => { output += chunk; });
    server.stderr.on('data', () => {});  // one line per request
    const port = await waitUntil(() => /port (\d+)/.exec(output)?.[1],
                                 () => `the server never said its port: ${output}`, 10000);
    return `http://127.0.0.1:${port}`;
}

// A DevTools connection to the whole browser; pages are sessions on it.
class DevTools {
    constructor(socket) {
        this.socket = socket;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = [];
        socket.on('message', (text) => {
            const message = JSON.parse(text);
            if (message.id !== undefined) {
                const waiter = this.pending.get(message.id);
                this.pending.delete(message.id);
                if (!waiter) return;
                if (message.error) {
                    waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
                } else {
                    waiter.resolve(message.result);
                }
            } else {
                for (const listener of this.listeners) listener(message);
            }
        });
        socket.on('close', () => {
            for (const waiter of this.pending.values())
                waiter.reject(new Error(`${waiter.method}: the browser went away`));
            this.pending.clear();
        });
    }

    send(method, params = {}, sessionId = undefined, timeout = 30000) {
        const id = this.nextId++;
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                this.pending.delete(id);
                reject(new Error(`${method}: no answer in ${timeout} ms`));
            }, timeout);
            this.pending.set(id, {
                method,
                resolve: (value) => { clearTimeout(timer); resolve(value); },
                reject: (error) => { clearTimeout(timer); reject(error); },
            });
            this.socket.send(JSON.stringify({ id, method, params, sessionId }));
        });
    }

    onEvent(listener) {
        this.listeners.push(listener);
    }

    offEvent(listener) {
        this.listeners = this.listeners.filter((l) => l !== listener);
    }
}

// Starts Debian's chromium headless with a fresh profile and connects to it.
export async function launchBrowser() {
    const profile = mkdtempSync(join(tmpdir(), 'ostrand-chromium-'));
    // Chromium's helper processes may still be writing there for a moment after it exits.
    cleanups.push(() => rmSync(profile, { recursive: true, force: true, maxRetries: 20,
                                          retryDelay: 100 }));
    const flags = [
        '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
        '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--disable-default-apps', '--disable-extensions', '--mute-audio',
        '--force-color-profile=srgb', '--remote-debugging-port=0', `--user-data-dir=${profile}`,
    ];
    // Chromium's sandbox refuses to run as root.
    if (process.getuid && process.getuid() === 0) flags.push('--no-sandbox');
    const browser = startChild(process.env.OSTRAND_CHROMIUM || 'chromium', [...flags, 'about:blank']);
    let log = '';
    browser.stderr.on('data', (chunk) => { log = (log + chunk).slice(-4000); });
    browser.stdout.on('data', () => {});
    // Chromium writes its DevTools port and path here once it listens.
    const portFile = join(profile, 'DevToolsActivePort');
    const [port, path] = await waitUntil(() => {
        if (browser.exitCode !== null) throw new Error(`chromium exited: ${log}`);
        if (!existsSync(portFile)) return null;
        const lines = readFileSync(portFile, 'utf8').split('\n');
        return lines.length >= 2 && lines[1] ? lines : null;
    }, () => `chromium did not start: ${log}`, 30000);
    const socket = new WebSocket(`ws://127.0.0.1:${port}${path}`, { perMessageDeflate: false,
                                                                     maxPayload: 512 << 20 });
    await new Promise((resolve, reject) => {
        socket.once('open', resolve);
        socket.once('error', reject);
    });
    cleanups.push(() => socket.terminate());
    return new DevTools(socket);
}

// One tab, with its own console record.
export class Page {
    static async open(devtools, url, { width = 1000, height = 1000, scale = 1 } = {}) {
        const { targetId } = await devtools.send('Target.createTarget', { url: 'about:blank' });
        const { sessionId } = await devtools.send('Target.attachToTarget', { targetId, flatten: true });
        const page = new Page(devtools, targetId, sessionId);
        await page.send('Runtime.enable');
        await page.send('Page.enable');
        await page.send('Emulation.setDeviceMetricsOverride',
                        { width, height, deviceScaleFactor: scale, mobile: false });
        await page.send('Page.navigate', { url });
        await page.loaded;
        return page;
    }

    constructor(devtools, targetId, sessionId) {
        this.devtools = devtools;
        this.targetId = targetId;
        this.sessionId = sessionId;
        this.console = [];
        this.loaded = new Promise((resolve) => { this.markLoaded = resolve; });
        this.listener = (message) => {
            if (message.sessionId !== sessionId) return;
            if (message.method === 'Runtime.consoleAPICalled') {
                this.console.push(message.params.args.map((a) => a.value ?? a.description).join(' '));
            } else if (message.method === 'Runtime.exceptionThrown') {
                this.console.push(`exception: ${message.params.exceptionDetails.exception?.description}`);
            } else if (message.method === 'Page.loadEventFired') {
                this.markLoaded();
            }
        };
        devtools.onEvent(this.listener);
    }

    send(method, params = {}, timeout = undefined) {
        return this.devtools.send(method, params, this.sessionId, timeout);
    }

    // The value of a script run in the page (awaited when it is a promise).
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.send('Runtime.evaluate',
            { expression, awaitPromise: true, returnByValue: true });
        if (exceptionDetails)
            throw new Error(`in the page: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
        return result.value;
    }

    title() {
        return this.evaluate('document.title');
    }

    // Waits until the page says the run it was asked for is over.
    async waitUntilDone(timeout = 60000) {
        await waitUntil(async () => (await this.title()) === 'Ostrand Fractal Test (done)',
                        () => `the page never finished; console:\n${this.console.join('\n')}`,
                        timeout, 100);
    }

    // The canvas's pixels: { width, height, rgba } with four bytes a pixel.
    async readCanvas() {
        const { width, height, base64 } = await this.evaluate(`(() => {
            const canvas = document.getElementById('canvas');
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let at = 0; at < data.length; at += 0x8000)
                text += String.fromCharCode.apply(null, data.subarray(at, at + 0x8000));
            return { width: canvas.width, height: canvas.height, base64: btoa(text) };
        })()`);
        return { width, height, rgba: Buffer.from(base64, 'base64') };
    }

    // A real mouse press and release at page position (x, y), through the browser's input.
    async click(x, y, button = 'left') {
        for (const type of ['mousePressed', 'mouseReleased'])
            await this.send('Input.dispatchMouseEvent', { type, x, y, button, clickCount: 1 });
    }

    async screenshot() {
        const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
        return Buffer.from(data, 'base64');
    }

    async close() {
        this.devtools.offEvent(this.listener);
        await this.devtools.send('Target.closeTarget', { targetId: this.targetId }).catch(() => {});
    }
}

// Stops the browser and the server, then removes the browser's profile.
export async function stopAll() {
    for (const child of children.splice(0)) {
        if (child.exitCode !== null || child.signalCode !== null) continue;
        const exited = new Promise((resolve) => child.once('exit', resolve));
        child.kill('SIGTERM');
        if (await Promise.race([exited.then(() => true), sleep(5000).then(() => false)]) === false)
            child.kill('SIGKILL');
    }
    for (const cleanup of cleanups.splice(0)) {
        try { cleanup(); } catch { /* already gone */ }
    }
}
