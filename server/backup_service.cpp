/*
 * Answers the game's HTTP posts by storing or handing back four integers filed under a hashed
 * access code. A request first passes screen, which looks only at headers and can end it there; a
 * POST then goes through post, which applies the address limit, checks the form and hands over to
 * backupOf or restoreOf. Both hash the code before touching the store, and the same hash keys the
 * per-code limits. Refusals travel as Answer values, while storage failures arrive as StoreError
 * and become 503 in post and health.
 */
#include "server/backup_service.h"

#include <cstdio>

namespace backup {

namespace {

BackupService::Answer bad(std::string why) { return {400, "Bad request: " + std::move(why) + "\n"}; }

// One field that must be there exactly once.
bool single(const httplib::Request& req, const char* name, std::string& out) {
    if (req.get_param_value_count(name) != 1) return false;
    out = req.get_param_value(name);
    return true;
}

}  // namespace

// The limiters read opts_, not the moved-from opts, so opts_ must stay declared before them in the
// class. The store and the log are only referred to and must outlive the service.
BackupService::BackupService(BackupStore& store, IdHasher hasher, ServiceOptions opts, ServerLog* log)
    : store_(store),
      hasher_(std::move(hasher)),
      opts_(std::move(opts)),
      log_(log),
      requests_(opts_.requestsPerMinute),
      failedRestores_(opts_.failedRestoresPerMinute),
      codeWrites_(opts_.writesPerCodePerMinute),
      codeFailedRestores_(opts_.failedRestoresPerCodePerMinute) {}

bool BackupService::validId(const std::string& id) {
    if (id.size() < 4 || id.size() > 64) return false;
    for (char c : id) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool BackupService::parseInt32(const std::string& text, int32_t& out) {
    size_t i = text.size() > 0 && text[0] == '-' ? 1 : 0;
    // At most 10 digits may follow the sign, so the sum below stays under 10^10 and cannot
    // overflow 64 bits. An empty text or a lone "-" stops here.
    if (text.size() == i || text.size() - i > 10) return false;
    int64_t v = 0;
    for (size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9') return false;
        v = v * 10 + (text[k] - '0');
    }
    if (i) v = -v;
    // Ten digits can still exceed 32 bits: "2147483648" is refused, while "-2147483648" passes
    // because the sign is applied in 64 bits first. out is written only on success.
    if (v < INT32_MIN || v > INT32_MAX) return false;
    out = int32_t(v);
    return true;
}

// The handlers capture this, so the service must outlive the server's use of them.
void BackupService::install(httplib::Server& server) {
    server.set_payload_max_length(opts_.maxBodyBytes);
    server.set_default_headers({{kMarkHeader, "1"}});
    server.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::optional<Answer> refusal = screen(req);
        if (!refusal) return httplib::Server::HandlerResponse::Unhandled;
        res.status = refusal->status;
        res.set_content(refusal->body, refusal->type.c_str());
        res.set_header("Connection", "close");  // its body was never read
        return httplib::Server::HandlerResponse::Handled;
    });
    // Every path is accepted; the act parameter alone tells a restore from a backup.
    server.Post(".*", [this](const httplib::Request& req, httplib::Response& res) {
        Answer a = post(req);
        allowCors(req, res);
        res.status = a.status;
        res.set_content(a.body, a.type.c_str());
    });
    server.Options(".*", [this](const httplib::Request& req, httplib::Response& res) {
        allowCors(req, res);
        res.status = 204;
    });
    server.Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.path == "/healthz") {
            Answer a = health();
            res.status = a.status;
            res.set_content(a.body, a.type.c_str());
            return;
        }
        res.status = 405;
        res.set_header("Allow", "POST");
        res.set_content("This is a Stormvane backup server: the game posts its forms here.\n", "text/plain");
    });
    // Takes what post and health don't catch, which is anything but StoreError; the client learns
    // nothing of the cause.
    server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        res.set_content("Internal error\n", "text/plain");
    });
}

std::optional<BackupService::Answer> BackupService::screen(const httplib::Request& req) const {
    // A body whose length is given twice over may be read one way here and another by a proxy.
    if (req.has_header("Transfer-Encoding") && req.has_header("Content-Length"))
        return bad("Transfer-Encoding and Content-Length together");
    // The game itself sends no Origin; a browser always does, and only the allowed site's pages may post.
    if (req.has_header("Origin") && (opts_.allowOrigin.empty() || req.get_header_value("Origin") != opts_.allowOrigin))
        return Answer{403, "Forbidden: posts from other web sites are refused\n"};
    return std::nullopt;
}

BackupService::Answer BackupService::health() {
    try {
        store_.check();
        return {200, "ok\n"};
    } catch (const StoreError& e) {
        if (log_) log_->error(std::string("health check: storage failed: ") + e.what());
        return {503, "Storage unavailable\n"};
    }
}

void BackupService::allowCors(const httplib::Request& req, httplib::Response& res) const {
    // Without the empty test, a request with no Origin header would compare equal to an unset
    // allowOrigin.
    if (opts_.allowOrigin.empty() || req.get_header_value("Origin") != opts_.allowOrigin) return;
    res.set_header("Access-Control-Allow-Origin", opts_.allowOrigin);
    res.set_header("Vary", "Origin");
    // A page's script cannot read a custom header across origins unless it is exposed.
    res.set_header("Access-Control-Expose-Headers", kMarkHeader);
    if (req.method == "OPTIONS") {
        res.set_header("Access-Control-Allow-Methods", "POST");
        res.set_header("Access-Control-Allow-Headers", "Content-Type");
        res.set_header("Access-Control-Max-Age", "600");
    }
}

BackupService::Answer BackupService::post(const httplib::Request& req) {
    // Counted before any check, so malformed posts use up the address's allowance too.
    if (!requests_.take(req.remote_addr)) return {429, "Too many requests: try again in a minute\n"};
    // A prefix match, so a trailing "; charset=UTF-8" is accepted.
    if (req.get_header_value("Content-Type").rfind("application/x-www-form-urlencoded", 0) != 0)
        return bad("the body must be a form (application/x-www-form-urlencoded)");
    std::string act, id;
    // cpp-httplib gathers query and form fields in one set, so an act in the address and another
    // in the body count as two.
    if (req.get_param_value_count("act") > 1) return bad("act given twice");
    act = req.get_param_value("act");
    if (act != "" && act != "restore") return bad("unknown act");
    if (!single(req, "id", id) || !validId(id))
        return bad("id must be 4 to 64 characters of digits, letters, '-' and '_'");
    try {
        return act == "restore" ? restoreOf(req, id) : backupOf(req, id);
    } catch (const StoreError& e) {
        if (log_) log_->error(std::string("storage failed: ") + e.what());
        return {503, "Storage unavailable: try again later\n"};
    }
}

BackupService::Answer BackupService::backupOf(const httplib::Request& req, const std::string& id) {
    if (opts_.disabled) return {200, "disabled"};
    if (id.size() < kMinWriteIdLength)
        return bad("a backup needs an access code of at least " + std::to_string(kMinWriteIdLength) +
                   " characters (a shorter one can still restore)");
    Backup b;
    // Each row ties a form field to its Backup member and inclusive range, so one loop checks and
    // fills them all.
    const struct Field {
        const char* name;
        int32_t Backup::*to;
        int32_t lo, hi;
    } fields[] = {
        {"supersaiyanlevel", &Backup::level0, 0, 22},
        {"supersaiyanlevel_1", &Backup::level1, 0, 22},
        {"is_double_coin", &Backup::doubleCoin, INT32_MIN, INT32_MAX},
        {"total_coin", &Backup::totalCoin, 0, INT32_MAX},
    };
    for (const Field& f : fields) {
        std::string text;
        int32_t v = 0;
        // A missing, repeated, non-numeric or out-of-range field ends the request before anything
        // is stored: supersaiyanlevel=23 fails against 0 to 22.
        if (!single(req, f.name, text) || !parseInt32(text, v) || v < f.lo || v > f.hi)
            return bad(std::string(f.name) + " must be an integer from " + std::to_string(f.lo) + " to " +
                       std::to_string(f.hi));
        b.*f.to = v;
    }
    const std::string key = hasher_.hash(id);
    // Taken only once all fields are valid, so a malformed backup costs the code none of its
    // allowance.
    if (!codeWrites_.take(key)) return {429, "Too many backups under this code: try again in a minute\n"};
    store_.put(key, b);
    return {200, "OK"};
}

BackupService::Answer BackupService::restoreOf(const httplib::Request& req, const std::string& id) {
    // Tested before the lookup, so an address over its limit is refused even with a code that
    // exists.
    if (failedRestores_.exhausted(req.remote_addr)) return {429, "Too many failed restores: try again in a minute\n"};
    const std::string key = hasher_.hash(id);
    if (codeFailedRestores_.exhausted(key)) return {429, "Too many failed restores: try again in a minute\n"};
    std::optional<Backup> b = store_.get(key);
    if (!b) {
        // Only a miss is charged, to both the address and the code; successful restores cost
        // neither.
        failedRestores_.take(req.remote_addr);
        codeFailedRestores_.take(key);
        return {200, "Data not found"};
    }
    // The fixed text is 75 characters and four integers take at most 11 each, so the longest
    // result is 119 plus the terminator.
    char json[160];
    std::snprintf(json, sizeof json,
                  "{\"total_coin\":%d,\"supersaiyanlevel\":%d,\"supersaiyanlevel_1\":%d,\"is_double_coin\":%d}",
                  int(b->totalCoin), int(b->level0), int(b->level1), int(b->doubleCoin));
    return {200, json, "application/json"};
}

}  // namespace backup
