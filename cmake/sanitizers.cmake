# Sanitizer builds (KENALI_SANITIZE).
