#pragma once
// The backup server's rules, on top of cpp-httplib: the two form posts the
// game sends (a backup to the server's address, a restore to the same address
// with "?act=restore"), every field checked before anything is stored, the
// access code hashed before it reaches storage, and limits per address (on
// requests and on failed restores) and per access code (on backups and on
// failed restores), so that codes cannot be found by trying them. A backup
// needs a code of at least 10 characters; a shorter one (from older games)
// can still restore what it holds, never write. Posts from a web page of
// another site are refused, and every answer carries the server's mark
// (X-Stormvane-Backup), so the game can tell it from a captive portal's page.
// Nothing here logs an access code or a value.
#include <httplib.h>

#include <cstddef>
#include <optional>
#include <string>

#include "server/backup_store.h"
#include "server/id_hasher.h"
#include "server/rate_limiter.h"
#include "server/server_log.h"

namespace backup {

struct ServiceOptions {
    bool disabled = false;                   // backups are answered "disabled" (restores still work)
    std::string allowOrigin;                 // a browser origin allowed to post from another site ("" none)
    int requestsPerMinute = 600;             // per address; 0: no limit
    int failedRestoresPerMinute = 5;         // restores of an unknown code per address; 0: no limit
    int writesPerCodePerMinute = 10;         // backups under one code; 0: no limit
    int failedRestoresPerCodePerMinute = 5;  // restores of one unknown code (from any address); 0: no limit
    size_t maxBodyBytes = 2048;              // larger posts are refused with 413
};

class BackupService {
public:
    // The mark every answer carries.
    static constexpr const char* kMarkHeader = "X-Stormvane-Backup";
    // Backups need codes at least this long.
    static constexpr size_t kMinWriteIdLength = 10;

    BackupService(BackupStore& store, IdHasher hasher, ServiceOptions opts, ServerLog* log = nullptr);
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

    // The answer to a request before its body is read: a refusal (cross-site, ambiguous length), or none.
    std::optional<Answer> screen(const httplib::Request& req) const;
    // GET /healthz: 200 while the database answers, 503 when it does not.
    Answer health();

    // Whether an access code is one the server accepts: 4 to 64 characters of digits, letters, '-' and '_'
    // (backups need kMinWriteIdLength).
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
    ServerLog* log_;
    RateLimiter requests_;
    RateLimiter failedRestores_;
    RateLimiter codeWrites_;          // keyed by the hashed code
    RateLimiter codeFailedRestores_;  // keyed by the hashed code
};

}  // namespace backup
