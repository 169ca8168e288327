#!/usr/bin/perl
# Lists an NTX file's keys in order with the Perl XBase module, one "recno<TAB>key" a line (the
# key's bytes in hexadecimal, so any code page survives).
# Usage: read_ntx.pl FILE
use strict;
use warnings;
use XBase::Index;

my $file = shift or die "usage: read_ntx.pl FILE\n";
my $index = XBase::Index->new($file, type => 'C') or die XBase::Index->errstr;
$index->prepare_select;
while (my ($key, $recno) = $index->fetch) {
    print $recno, "\t", unpack('H*', $key), "\n";
}
