#!/usr/bin/env bash
# Makes the certificates the update tests serve with (run by hand; the output
# is committed): a test CA, and with it certificates for 127.0.0.1, for
# another name and an expired one for 127.0.0.1; one more for 127.0.0.1 signed
# by itself. Every key is a test key with no other use.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

days=36500

openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days "$days" \
  -subj "/CN=Veltrane update test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign"

# request NAME SUBJECT_ALT_NAME: a key and a signing request.
request() {
  openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$work/$1.csr" -subj "/CN=$1"
  printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$2" >"$work/$1.ext"
}

request server "IP:127.0.0.1"
openssl x509 -req -in "$work/server.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days "$days" \
  -extfile "$work/server.ext" -out server.pem

request othername "DNS:update.example.org"
openssl x509 -req -in "$work/othername.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days "$days" \
  -extfile "$work/othername.ext" -out othername.pem

# Valid for one day in 2020: openssl ca takes explicit dates.
request expired "IP:127.0.0.1"
mkdir -p "$work/ca/newcerts"
touch "$work/ca/index.txt"
echo 1000 >"$work/ca/serial"
cat >"$work/ca.cnf" <<END
[ca]
default_ca = test
[test]
dir = $work/ca
database = \$dir/index.txt
new_certs_dir = \$dir/newcerts
serial = \$dir/serial
default_md = sha256
policy = any
copy_extensions = none
[any]
commonName = supplied
END
openssl ca -batch -config "$work/ca.cnf" -cert ca.pem -keyfile ca.key -in "$work/expired.csr" \
  -startdate 20200101000000Z -enddate 20200102000000Z -extfile "$work/expired.ext" -notext -out expired.pem

openssl req -x509 -newkey rsa:2048 -nodes -keyout selfsigned.key -out selfsigned.pem -days "$days" \
  -subj "/CN=127.0.0.1" -addext "subjectAltName=IP:127.0.0.1"

rm -f ca.srl
