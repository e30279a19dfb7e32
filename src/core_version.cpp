// The core library always has at least this unit, so it links before any
// controller exists.
namespace core {
const char* version() { return VERDANO_VERSION; }
}  // namespace core
