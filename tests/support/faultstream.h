#pragma once
// A read-only stream over a text whose seeks or reads fail on demand with
// EIO, as a failing disk would make them fail: seek number `bad_seek` to a
// place from the start (counted from 1, 0 for none), and every read that reaches byte `bad_read`
// (-1 for none).
#include <sys/types.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

struct FaultStream {
    std::string text;
    int bad_seek = 0;
    long long bad_read = -1;
    int seeks = 0;
    long long at = 0;
    FILE* f = nullptr;

    FaultStream(std::string t, int seek_fails, long long read_fails)
        : text(std::move(t)), bad_seek(seek_fails), bad_read(read_fails) {
        cookie_io_functions_t io{};
        io.read = [](void* c, char* into, size_t size) -> ssize_t {
            auto& s = *static_cast<FaultStream*>(c);
            if (s.bad_read >= 0 && s.at + static_cast<long long>(size) > s.bad_read) {
                errno = EIO;
                return -1;
            }
            const size_t left = s.at < static_cast<long long>(s.text.size()) ? s.text.size() - s.at : 0;
            const size_t n = size < left ? size : left;
            std::memcpy(into, s.text.data() + s.at, n);
            s.at += static_cast<long long>(n);
            return static_cast<ssize_t>(n);
        };
        io.seek = [](void* c, off64_t* off, int whence) -> int {
            auto& s = *static_cast<FaultStream*>(c);
            // Only the seeks that put the stream somewhere count; a tell passes.
            if (whence == SEEK_SET && ++s.seeks == s.bad_seek) {
                errno = EIO;
                return -1;
            }
            const long long base = whence == SEEK_SET   ? 0
                                   : whence == SEEK_CUR ? s.at
                                                        : static_cast<long long>(s.text.size());
            s.at = base + *off;
            *off = s.at;
            return 0;
        };
        f = fopencookie(this, "r", io);
    }
    ~FaultStream() {
        if (f) std::fclose(f);
    }
    FaultStream(const FaultStream&) = delete;
    FaultStream& operator=(const FaultStream&) = delete;
};
