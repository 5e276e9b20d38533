// The bank's review type REV_QUORVIA with its behaviour, registered where
// that behaviour lives: the cost value by price indicators and the
// comparison (its two methodologies), the output view of the estimate (its
// value callback), the estimate's check and the estimate's computation
// (ComputeEstimate: the type's hook "compute what follows from the data",
// which TKaReview::ComputeDerived runs).
#pragma once

class TKaMReview;

// Builds and registers the bank's review type with its behaviour; the type.
// The program calls it at its start beside the bank's pages
// (InstallBankPages), and so does every test that makes bank estimates; a
// second call changes nothing, and a registry cleared since builds the
// type anew with the same behaviour (GetReviewTypeQuorvia).
TKaMReview* RegisterQuorviaReviewType();
