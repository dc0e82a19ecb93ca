#!/usr/bin/python3
"""Reads a stored message with the email package and prints what a mail
reader sees, as JSON: the headers, the content type, the decoded body text
and each attachment's file name and decoded bytes (Base64)."""
import base64
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)

result = {
    "from": str(message["From"] or ""),
    "to": str(message["To"] or ""),
    "subject": str(message["Subject"] or ""),
    "date": str(message["Date"] or ""),
    "messageId": str(message["Message-ID"] or ""),
    "contentType": message.get_content_type(),
    "defects": [str(d) for d in message.defects],
    "body": "",
    "attachments": [],
}
if message.is_multipart():
    parts = list(message.iter_parts())
    if parts:
        result["body"] = parts[0].get_content()
    for part in parts[1:]:
        payload = part.get_payload(decode=True) or b""
        result["attachments"].append({
            "filename": part.get_filename() or "",
            "data": base64.b64encode(payload).decode("ascii"),
        })
else:
    result["body"] = message.get_content()
print(json.dumps(result))
