# Local SMTP server with TLS from the first byte for the mail tests (the login is offered on the
# encrypted connection itself): accepts one login, keeps every
# message in a maildir. Usage: smtp_server.py PORT CERT KEY MAILDIR USER PASSWORD
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import AuthResult

port, cert, key, maildir, user, password = sys.argv[1:7]


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login.decode() == user and auth_data.password.decode() == password
    return AuthResult(success=ok)


context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
controller = Controller(Mailbox(maildir), hostname="127.0.0.1", port=int(port), ssl_context=context,
                        authenticator=authenticator, auth_require_tls=False, auth_required=True)
controller.start()
print("ready", flush=True)
try:
    while True:
        time.sleep(1)
finally:
    controller.stop()
