// A known declarer, until the codes move.
constexpr LONG kSendJobAsBitmap = 2;
