// The system's print queues (on Linux: CUPS) as psdriver needs them to put
// the property sheet in front of a real queue: list the queues, fetch a
// queue's PPD file, read the options a user's jobs get by default, and
// store new defaults, either as the user's own (the per-user options file)
// or as the queue's defaults on the server.
//
// The server is the one the system names (CUPS_SERVER, the client
// configuration, else the local default). Names, option names and values
// are UTF-8 as the spooler has them. Portable interface: no system types
// appear here.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::spooler {

enum class Status {
  Ok,
  NoServer,      // the server cannot be reached
  NoSuchQueue,   // the server has no queue of that name
  NoPpd,         // the queue has no PPD file (a raw or driverless queue)
  NotAllowed,    // the server refused the change (authorisation, policy)
  Failed,        // any other failure; the message says what
};

struct Result {
  Status status = Status::Ok;
  std::string message;  // for people; empty when Ok
  bool Ok() const { return status == Status::Ok; }
};

using Options = std::vector<std::pair<std::string, std::string>>;  // name, value; in order

struct Queue {
  std::string name;
  std::string makeAndModel;  // printer-make-and-model, may be empty
  bool isDefault = false;    // the user's or the server's default queue
};

// Every queue of the server, in the server's order.
Result ListQueues(std::vector<Queue>& queues);

// Writes the queue's PPD file to `path` (created or replaced).
Result FetchPpd(const std::string& queue, const std::string& path);

// The options a job to `queue` gets when the user names none: the server's
// defaults of the queue with the user's own options on top (a later entry
// of the same name wins). PPD option defaults are in the PPD itself.
Result QueueDefaults(const std::string& queue, Options& options);

// The queue's defaults on the server alone, without the user's own options:
// what every user's jobs get unless they set something else.
Result ServerDefaults(const std::string& queue, Options& options);

// Adds `options` to the user's own options of `queue` (replacing options of
// the same name, keeping the others), removes the options named in
// `removed` (stale options that would contradict the new ones) and saves
// the user's options file. With no options to add and no options of the
// queue in the file, the file is left as it is.
Result StoreUserDefaults(const std::string& queue, const Options& options,
                         const std::vector<std::string>& removed = {});

// Makes `options` the queue's defaults on the server: options that the PPD
// declares change the PPD's defaults (the queue's PPD is fetched, its
// "*Default" lines rewritten and sent back with the change), the others are
// sent as the queue's job-template defaults ("NAME-default").
// `ppdKeywords` lists the option names that are PPD features. A new
// PageSize default moves PageRegion, ImageableArea and PaperDimension along
// with it, as the server's own tools do. The job-template defaults of the
// options named in `removed` are deleted in the same request.
Result StoreServerDefaults(const std::string& queue, const Options& options,
                           const std::vector<std::string>& ppdKeywords,
                           const std::vector<std::string>& removed = {});

// Adds `line` at the end of the queue's PPD on the server (`present`) or
// removes every copy of it; every other line of the PPD stays as it was.
// `changed` says whether the server's PPD was changed (false when it
// already was as asked).
Result SetPpdLine(const std::string& queue, const std::string& line, bool present, bool& changed);

}  // namespace platform::spooler
