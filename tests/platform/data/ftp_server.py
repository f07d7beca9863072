# Local FTP server for uploads. Usage: ftp_server.py PORT [CERT KEY FOLDER MODE]
# PORT alone: plain FTP, one upload, never confirmed: it takes the file over a passive data
# connection and then stays silent on the control connection. It says "data" once the data
# connection is open and reads the file only after a line on its standard input; it says "stored"
# once the client has closed the data connection.
# With a certificate: FTP with TLS (AUTH TLS, both connections protected), one session after
# another, each file kept in FOLDER. MODE "store": kept and confirmed; "refuse-login": the
# password is refused, nothing is taken; "take-then-close": kept whole, then the connection is
# closed without a confirmation; "keep-part": only the first half is kept, and confirmed all the
# same; "no-size": kept and confirmed, but SIZE is not known; "refuse-store": the file is taken
# whole and refused (no room), nothing kept. SIZE answers how many bytes a kept file holds.
import os
import select
import socket
import ssl
import sys
import time

port = int(sys.argv[1])
tls = len(sys.argv) > 5
if tls:
    cert, key, folder, mode = sys.argv[2:6]
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    # Session tickets are sent as a real server sends them: over TLS 1.3 they follow the handshake,
    # and a client that closes a data connection before they come answers them with a reset: what
    # it had not yet sent of the file is lost.


def take(data):
    kept = bytearray()
    while True:
        try:
            chunk = data.recv(65536)
        except (ssl.SSLError, OSError):
            return bytes(kept)
        if not chunk:
            return bytes(kept)
        kept += chunk


def slow_handshake(data):
    """The data connection's handshake as a busy server makes it: a moment passes between its
    first answer and its end, which sends the session tickets (over TLS 1.3: once the client
    may already have sent the file and closed)."""
    data = context.wrap_socket(data, server_side=True, do_handshake_on_connect=False)
    data.setblocking(False)
    first = True
    while True:
        try:
            data.do_handshake()
            break
        except (ssl.SSLWantReadError, ssl.SSLWantWriteError):
            if first:
                time.sleep(0.5)
                first = False
            select.select([data], [data], [], 5)
    data.setblocking(True)
    return data


def session(control):
    """One client's commands, until it quits or goes; False when the server is to stop."""
    reader = control.makefile("rb")
    data_listener = None

    def reply(line):
        control.sendall(line.encode() + b"\r\n")

    reply("220 ready")
    while True:
        line = reader.readline()
        if not line:
            return True
        words = line.decode().split()
        verb = words[0].upper() if words else ""
        if verb == "AUTH" and tls:
            reply("234 go ahead")
            control = context.wrap_socket(control, server_side=True)
            reader = control.makefile("rb")
        elif verb == "USER":
            reply("331 password please")
        elif verb == "PASS":
            reply("530 login incorrect" if tls and mode == "refuse-login" else "230 logged in")
        elif verb in ("PBSZ", "PROT", "TYPE"):
            reply("200 ok")
        elif verb == "PWD":
            reply('257 "/"')
        elif verb == "CWD":
            reply("250 ok")
        elif verb == "EPSV":
            data_listener = socket.create_server(("127.0.0.1", 0))
            reply("229 Entering Extended Passive Mode (|||%d|)" % data_listener.getsockname()[1])
        elif verb == "STOR":
            reply("150 go ahead")
            data, _ = data_listener.accept()
            if not tls:
                print("data", flush=True)
                sys.stdin.readline()
                take(data)
                data.close()
                print("stored", flush=True)
                time.sleep(60)
                return False
            data = slow_handshake(data)
            kept = take(data)
            data.close()
            if mode == "refuse-store":
                reply("552 Requested file action aborted: exceeded storage allocation")
                continue
            if mode == "keep-part":
                kept = kept[:len(kept) // 2]
            with open(os.path.join(folder, os.path.basename(words[1])), "wb") as f:
                f.write(kept)
            if mode == "take-then-close":
                control.close()
                return True
            reply("226 stored")
        elif verb == "SIZE" and tls and mode != "no-size":
            path = os.path.join(folder, os.path.basename(line.decode().strip()[5:]))
            reply("213 %d" % os.path.getsize(path) if os.path.exists(path) else "550 no such file")
        elif verb == "QUIT":
            reply("221 bye")
            control.close()
            return True
        else:
            reply("502 not here")


listener = socket.create_server(("127.0.0.1", port))
print("ready", flush=True)
while True:
    client, _ = listener.accept()
    try:
        if not session(client):
            break
    except (ssl.SSLError, OSError):
        pass
    if not tls:
        break
