# Local SMTP server with TLS from the first byte for the mail tests (the login is offered on the
# encrypted connection itself): accepts one login, keeps every
# message in a maildir. Usage: smtp_server.py PORT CERT KEY MAILDIR USER PASSWORD [DELAY]
# With DELAY, the first message is confirmed only after that many seconds, and kept only then: a
# client that drops the connection meanwhile leaves nothing delivered.
import asyncio
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.handlers import Mailbox
from aiosmtpd.smtp import AuthResult

port, cert, key, maildir, user, password = sys.argv[1:7]
delay = float(sys.argv[7]) if len(sys.argv) > 7 else 0.0


class SlowFirst(Mailbox):
    def __init__(self, path):
        super().__init__(path)
        self.first = True

    async def handle_DATA(self, server, session, envelope):
        if self.first and delay > 0:
            self.first = False
            await asyncio.sleep(delay)
        return await super().handle_DATA(server, session, envelope)


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = auth_data.login.decode() == user and auth_data.password.decode() == password
    return AuthResult(success=ok)


context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
context.load_cert_chain(cert, key)
controller = Controller(SlowFirst(maildir), hostname="127.0.0.1", port=int(port), ssl_context=context,
                        authenticator=authenticator, auth_require_tls=False, auth_required=True)
controller.start()
print("ready", flush=True)
try:
    while True:
        time.sleep(1)
finally:
    controller.stop()
