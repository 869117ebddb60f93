#pragma once
// One HTTP request and its outcome, as the web client takes and answers them.
#include <string>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";  // GET or POST
    std::string url;             // absolute http or https URL
    HttpHeaders headers;
    std::string body;                   // sent as is for POST
    double timeoutSeconds = 0;          // whole request; 0 takes the client's default
    double connectTimeoutSeconds = 10;  // capped by timeoutSeconds
};

struct HttpResponse {
    bool ok = false;    // transfer completed with a 2xx status
    long status = 0;    // HTTP status, 0 when no answer came
    std::string body;   // the answer's body (also kept for error statuses)
    std::string error;  // empty on success; transport error or "HTTP/1.1 404 Not Found"
    HttpHeaders headers;

    // Value of the first header of that name (case-insensitive), or "".
    std::string header(const std::string& name) const;
};

}  // namespace engine
