# Local FTP server for one upload. Usage: ftp_server.py PORT [CERT KEY FOLDER MODE]
# PORT alone: plain FTP, never confirmed: it takes the file over a passive data connection and then
# stays silent on the control connection. It says "data" once the data connection is open and
# reads the file only after a line on its standard input; it says "stored" once the client has
# closed the data connection.
# With a certificate: FTP with TLS (AUTH TLS, both connections protected), the file kept in FOLDER.
# MODE "store": kept and confirmed; "refuse-login": the password is refused, nothing is taken;
# "take-then-close": kept whole, then the connection is closed without a confirmation.
import os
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
    # No session tickets after the handshake: a client that closes a data connection with them
    # unread resets it, and what the server had not yet read of the file is lost.
    context.num_tickets = 0
listener = socket.create_server(("127.0.0.1", port))
print("ready", flush=True)
control, _ = listener.accept()
reader = control.makefile("rb")
data_listener = None


def reply(line):
    control.sendall(line.encode() + b"\r\n")


def take(data):
    kept = b""
    while True:
        try:
            chunk = data.recv(65536)
        except (ssl.SSLError, OSError):
            return kept
        if not chunk:
            return kept
        kept += chunk


reply("220 ready")
while True:
    line = reader.readline()
    if not line:
        break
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
            break
        data = context.wrap_socket(data, server_side=True)
        kept = take(data)
        data.close()
        with open(os.path.join(folder, os.path.basename(words[1])), "wb") as f:
            f.write(kept)
        if mode == "take-then-close":
            control.close()
            break
        reply("226 stored")
    elif verb == "QUIT":
        reply("221 bye")
        break
    else:
        reply("502 not here")
