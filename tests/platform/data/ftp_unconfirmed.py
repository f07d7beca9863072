# Local FTP server for one upload that is never confirmed: it takes the file over a passive data
# connection and then stays silent on the control connection. It says "data" once the data
# connection is open and reads the file only after a line on its standard input; it says "stored"
# once the client has closed the data connection. Usage: ftp_unconfirmed.py PORT
import socket
import sys
import time

port = int(sys.argv[1])
listener = socket.create_server(("127.0.0.1", port))
print("ready", flush=True)
control, _ = listener.accept()
reader = control.makefile("rb")
data_listener = None


def reply(line):
    control.sendall(line.encode() + b"\r\n")


reply("220 ready")
while True:
    line = reader.readline()
    if not line:
        break
    verb = line.split()[0].upper().decode() if line.split() else ""
    if verb == "USER":
        reply("331 password please")
    elif verb == "PASS":
        reply("230 logged in")
    elif verb == "PWD":
        reply('257 "/"')
    elif verb == "EPSV":
        data_listener = socket.create_server(("127.0.0.1", 0))
        reply("229 Entering Extended Passive Mode (|||%d|)" % data_listener.getsockname()[1])
    elif verb == "TYPE":
        reply("200 type set")
    elif verb == "STOR":
        reply("150 go ahead")
        data, _ = data_listener.accept()
        print("data", flush=True)
        sys.stdin.readline()
        while data.recv(65536):
            pass
        data.close()
        print("stored", flush=True)
        time.sleep(60)
        break
    else:
        reply("502 not here")
