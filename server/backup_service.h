#pragma once
// The backup server's rules, on top of cpp-httplib: the two form posts the
// game sends (a backup to the server's address, a restore to the same address
// with "?act=restore"), every field checked before anything is stored, the
// access code hashed before it reaches storage, and per-address limits on
// requests and on failed restores (a short code must not be guessable by
// trying them all). Nothing here logs an access code or a value.
#include <httplib.h>

#include <cstddef>
#include <string>

#include "server/backup_store.h"
#include "server/id_hasher.h"
#include "server/rate_limiter.h"

namespace backup {

struct ServiceOptions {
    bool disabled = false;            // backups are answered "disabled" (restores still work)
    std::string allowOrigin;          // a browser origin allowed to post from another site ("" none)
    int requestsPerMinute = 600;      // per address; 0: no limit
    int failedRestoresPerMinute = 5;  // restores of an unknown code per address; 0: no limit
    int threads = 64;                 // request threads (each serves one connection at a time)
    size_t maxBodyBytes = 2048;       // larger posts are refused with 413
};

class BackupService {
public:
    BackupService(BackupStore& store, IdHasher hasher, ServiceOptions opts);
    // Routes, limits and time-outs on a server that has not started listening.
    void install(httplib::Server& server);

    // What one request is answered, whatever its route.
    struct Answer {
        int status = 200;
        std::string body;
        std::string type = "text/plain";
    };
    // The answer to a POST.
    Answer post(const httplib::Request& req);

    // Whether an access code is one the server accepts: 4 to 64 characters of digits, letters, '-' and '_'.
    static bool validId(const std::string& id);
    // The decimal text of a 32-bit integer ("-12", "0", "2147483647"), nothing else; false otherwise.
    static bool parseInt32(const std::string& text, int32_t& out);

private:
    // A backup: the five fields checked, then stored ("disabled" when switched off).
    Answer backupOf(const httplib::Request& req, const std::string& id);
    // A restore: the backup as a JSON object, or "Data not found" (counted as a failure).
    Answer restoreOf(const httplib::Request& req, const std::string& id);
    // Adds the cross-origin headers when the request comes from the allowed origin.
    void allowCors(const httplib::Request& req, httplib::Response& res) const;

    BackupStore& store_;
    IdHasher hasher_;
    ServiceOptions opts_;
    RateLimiter requests_;
    RateLimiter failedRestores_;
};

}  // namespace backup
