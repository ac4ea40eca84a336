#!/usr/bin/python3
# Keeps one headless LibreOffice running and converts documents through it on request, so that
# a conversion costs the document's own time, not a LibreOffice start.
#
# Started by the programs with: office-bridge.py SOFFICE PROFILE_URL PIPE_NAME
# Reads one request per line on standard input, a JSON object
#   {"id": N, "source": PATH, "target": PATH, "filter": NAME}
# and answers each on standard output, in order, with {"id": N, "error": ""} (or why not).
# The end of standard input (the program ended, or died) ends LibreOffice and this process.

import json
import os
import subprocess
import sys
import time

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException

CONNECT_SECONDS = 120


def prop(name, value):
    p = PropertyValue()
    p.Name = name
    p.Value = value
    return p


def answer(request_id, error):
    sys.stdout.write(json.dumps({"id": request_id, "error": error}) + "\n")
    sys.stdout.flush()


def connect(office, pipe):
    context = uno.getComponentContext()
    resolver = context.ServiceManager.createInstanceWithContext(
        "com.sun.star.bridge.UnoUrlResolver", context)
    deadline = time.monotonic() + CONNECT_SECONDS
    while True:
        try:
            remote = resolver.resolve(
                "uno:pipe,name=%s;urp;StarOffice.ComponentContext" % pipe)
            return remote.ServiceManager.createInstanceWithContext(
                "com.sun.star.frame.Desktop", remote)
        except NoConnectException:
            if office.poll() is not None:
                raise RuntimeError("LibreOffice ended with status %d before it could be used"
                                   % office.returncode)
            if time.monotonic() > deadline:
                raise RuntimeError("LibreOffice did not start within %d seconds" % CONNECT_SECONDS)
            time.sleep(0.1)


def convert(desktop, source, target, filter_name):
    document = desktop.loadComponentFromURL(
        uno.systemPathToFileUrl(source), "_blank", 0,
        (prop("Hidden", True), prop("ReadOnly", True)))
    if document is None:
        raise RuntimeError("LibreOffice could not open %s" % source)
    try:
        document.storeToURL(uno.systemPathToFileUrl(target), (prop("FilterName", filter_name),))
    finally:
        document.close(True)


def main():
    soffice, profile, pipe = sys.argv[1:4]
    # LibreOffice's pipe is a socket file: only this user may connect to it.
    os.umask(0o077)
    office = subprocess.Popen(
        [soffice, "-env:UserInstallation=" + profile, "--headless", "--invisible",
         "--norestore", "--nolockcheck", "--nologo", "--nodefault",
         "--accept=pipe,name=%s;urp;" % pipe],
        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    desktop = None
    try:
        for line in sys.stdin:
            request = json.loads(line)
            try:
                if desktop is None:
                    desktop = connect(office, pipe)
                convert(desktop, request["source"], request["target"], request["filter"])
                answer(request["id"], "")
            except Exception as error:  # every failure is the request's answer
                message = getattr(error, "Message", "") or str(error) or type(error).__name__
                answer(request["id"], message)
                if office.poll() is not None:
                    # A LibreOffice that ended serves no further request: the program starts anew.
                    desktop = None
                    return
    finally:
        try:
            if desktop is not None:
                desktop.terminate()
            else:
                # Not connected yet (ended before its first request): nothing to finish.
                office.terminate()
        except Exception:
            pass
        try:
            office.wait(5)
        except subprocess.TimeoutExpired:
            office.kill()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        os._exit(1)
