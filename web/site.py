#!/usr/bin/env python3
"""The browser version's published folder, in two steps around the game's link.

  site.py split ASSETS STAGE
      Copies the files the welcome menu needs into STAGE (packed into marble-chain.data by the
      link); the others (level pictures, theme backgrounds, the later screens' sheets, the levels'
      music) are fetched by the page when a screen first needs them.
  site.py finish BUILD ASSETS SITE [--build-id ID]
      Writes SITE: the page, the game's script, program and packed files under names that carry a
      hash of their content (a host may keep them for a year), the fetched-later files likewise, the
      web app manifest, the icon, the service worker (its cache named after the build), and a gzip
      and a brotli copy beside every file that shrinks by them (a static host serves them as they
      are, brotli to the browsers that take it).

Python's standard library, and the brotli command (Debian's brotli package) for the brotli copies;
without it the site is made with the gzip copies only, and says so.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
PAGE_DIR = os.path.join(HERE, '..', 'platform', 'web')

# Fetched when first needed (paths under the asset folder, by prefix or name).
LATER_PREFIXES = ('jklmaps/', 'sound/gameplaysnd', 'help/')
LATER_FILES = {'jklthemebg.png', 'jklgameplay.png', 'jklgameplay-2.png', 'jklmap1_coverbg.png',
               'jklmap2_coverbg.png', 'jklmap3_coverbg.png', 'jklmap4_coverbg.png'}
# Compressed copies only where they save at least this share (pictures and sounds are packed already).
MIN_SAVING = 0.05
BROTLI = shutil.which('brotli')


# Never read by a page: the desktop's window icons and its help picture (a page shows the browser's).
NEVER_PREFIXES = ('icons/',)
NEVER_FILES = {'help/desktop.png'}


def later(rel):
    return rel in LATER_FILES or rel.startswith(LATER_PREFIXES)


def never(rel):
    return rel in NEVER_FILES or rel.startswith(NEVER_PREFIXES)


def asset_files(assets):
    for root, _, names in os.walk(assets):
        for name in sorted(names):
            if name.startswith('.'):
                continue
            path = os.path.join(root, name)
            yield os.path.relpath(path, assets).replace(os.sep, '/'), path


def same_file(a, b):
    try:
        sa, sb = os.stat(a), os.stat(b)
    except OSError:
        return False
    return sa.st_size == sb.st_size and int(sa.st_mtime) == int(sb.st_mtime)


def split(assets, stage):
    # Copied only when changed, so an unchanged asset set does not relink the game.
    wanted = set()
    for rel, path in asset_files(assets):
        if later(rel) or never(rel):
            continue
        wanted.add(rel)
        dest = os.path.join(stage, rel)
        if not same_file(path, dest):
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copy2(path, dest)
    for rel, path in list(asset_files(stage)):
        if rel not in wanted:
            os.remove(path)


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def hashed_name(name, data):
    base, ext = os.path.splitext(name)
    return '%s.%s%s' % (base, digest(data), ext)


def brotli(data):
    return subprocess.run([BROTLI, '--stdout', '--quality=11', '--lgwin=24', '-'], input=data,
                          stdout=subprocess.PIPE, check=True).stdout


def write(site, rel, data):
    """Writes the file and its compressed copies; returns the fewest bytes a browser may take."""
    path = os.path.join(site, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)
    smallest = len(data)
    for suffix, pack in (('.gz', lambda d: gzip.compress(d, 9, mtime=0)), ('.br', brotli if BROTLI else None)):
        if pack is None:
            continue
        packed = pack(data)
        if len(packed) <= len(data) * (1 - MIN_SAVING):
            with open(path + suffix, 'wb') as f:
                f.write(packed)
            smallest = min(smallest, len(packed))
    return smallest


def finish(build, assets, site, build_id=None):
    if not BROTLI:
        print('web: no brotli command (apt-get install brotli): gzip copies only')
    if os.path.isdir(site):
        shutil.rmtree(site)
    os.makedirs(site)
    read = lambda path: open(path, 'rb').read()
    names = {}  # the build's own file name -> its hashed name
    for name in ('marble-chain.wasm', 'marble-chain.data', 'marble-chain.js', 'marble-rate.js', 'marble-rate.wasm'):
        data = read(os.path.join(build, name))
        names[name] = hashed_name(name, data)
        write(site, names[name], data)
    later_files = {}
    for rel, path in asset_files(assets):
        if not later(rel) or never(rel):
            continue
        data = read(path)
        url = 'later/' + hashed_name(rel, data)
        write(site, url, data)
        later_files[rel] = {'url': url, 'size': len(data)}
    icon = read(os.path.join(assets, 'icon.png'))
    names['icon.png'] = hashed_name('icon.png', icon)
    write(site, names['icon.png'], icon)

    build_id = build_id or digest(json.dumps([names, later_files], sort_keys=True).encode())
    manifest = {
        'name': 'Marble Chain',
        'short_name': 'Marble Chain',
        'description': 'Shoot marbles into the rolling chain: three of a colour clear.',
        'start_url': './',
        'scope': './',
        'display': 'fullscreen',
        'orientation': 'landscape',
        'background_color': '#000000',
        'theme_color': '#2b6b1f',
        'icons': [{'src': names['icon.png'], 'sizes': '256x256', 'type': 'image/png', 'purpose': 'any'}],
    }
    names['manifest.webmanifest'] = hashed_name('manifest.webmanifest', json.dumps(manifest).encode())
    write(site, names['manifest.webmanifest'], json.dumps(manifest, indent=1).encode())

    page = {'build': build_id, 'files': names, 'later': later_files}
    html = read(os.path.join(PAGE_DIR, 'index.html')).decode()
    html = html.replace('@PAGE@', json.dumps(page, sort_keys=True))
    for name, hashed in names.items():
        html = html.replace('@%s@' % name, hashed)
    write(site, 'index.html', html.encode())

    # The service worker keeps the page and everything the welcome menu needs from the install on,
    # and the rating's program (registered once the welcome menu shows, it fetches that after the
    # first start); the fetched-later files join its cache as they are fetched.
    shell = ['./'] + [names[n] for n in ('marble-chain.js', 'marble-chain.wasm', 'marble-chain.data',
                                          'icon.png', 'manifest.webmanifest')]
    # The script under the address the page starts its workers at (platform/web/rating-page.js).
    rating = [names['marble-rate.js'] + '?' + names['marble-rate.wasm'], names['marble-rate.wasm']]
    worker = read(os.path.join(PAGE_DIR, 'sw.js')).decode()
    worker = worker.replace('@BUILD@', build_id).replace('@SHELL@', json.dumps(shell)).replace('@RATING@', json.dumps(rating))
    write(site, 'sw.js', worker.encode())
    print('web: site %s (build %s)' % (site, build_id))


def main(argv):
    if len(argv) >= 3 and argv[0] == 'split':
        split(argv[1], argv[2])
    elif len(argv) >= 4 and argv[0] == 'finish':
        build_id = argv[argv.index('--build-id') + 1] if '--build-id' in argv else None
        finish(argv[1], argv[2], argv[3], build_id)
    else:
        sys.stderr.write(__doc__)
        return 2
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
