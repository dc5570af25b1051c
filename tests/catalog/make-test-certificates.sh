#!/bin/sh
# The certificates of the HTTPS tests, made with openssl in the folder given
# (default: the current one), each valid for two days from now:
#   ca.pem, ca.der         the test authority, which the tests trust
#   localhost.pem, .key    for localhost and 127.0.0.1, by the test authority
#   other-name.pem, .key   for catalogue.example.com only, by the test authority
#   untrusted.pem, .key    for localhost and 127.0.0.1, by an authority no one trusts
# Last it writes the file "done": "ok", or what failed (openssl's words are in
# openssl.log). Under Wine the tests start it as a Unix program and wait for
# that file, so it names its own PATH.
PATH=/usr/bin:/bin
export PATH
cd "${1:-.}" || exit 1
rm -f done

finish() {
    echo "$1" >done.tmp && mv done.tmp done
}

# authority NAME: a self-signed authority NAME.pem with its key NAME.key.
authority() {
    openssl req -x509 -newkey rsa:2048 -nodes -days 2 -keyout "$1.key" -out "$1.pem" \
        -subj "/CN=qvx test authority $1" \
        -addext "basicConstraints=critical,CA:TRUE" \
        -addext "keyUsage=critical,keyCertSign,cRLSign"
}

# server NAME AUTHORITY NAMES: a server certificate NAME.pem with its key
# NAME.key, by AUTHORITY, for the subject alternative names NAMES.
server() {
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature,keyEncipherment\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' \
        "$3" >"$1.ext" &&
        openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=$1" &&
        openssl x509 -req -days 2 -in "$1.csr" -CA "$2.pem" -CAkey "$2.key" -CAcreateserial \
            -extfile "$1.ext" -out "$1.pem"
}

if {
    authority ca &&
        openssl x509 -in ca.pem -outform der -out ca.der &&
        authority stranger &&
        server localhost ca "DNS:localhost,IP:127.0.0.1" &&
        server other-name ca "DNS:catalogue.example.com" &&
        server untrusted stranger "DNS:localhost,IP:127.0.0.1"
} >openssl.log 2>&1; then
    finish ok
else
    finish "openssl failed, see openssl.log"
fi
